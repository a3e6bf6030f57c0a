#pragma once
// Inside the reader: reading a document into a value that may hold the tree of an earlier
// read, with the buffers (parser, padded text, scratch) that a read needs. parse() keeps one
// set per thread; a Document owns its own.

#include <memory>
#include <string_view>

#include "platform/json/reader.h"
#include "platform/json/value.h"

namespace platform::json::detail {

struct ReadBuffers;
struct ReadBuffersDeleter {
    void operator()(ReadBuffers* buffers) const;
};
using ReadBuffersPtr = std::unique_ptr<ReadBuffers, ReadBuffersDeleter>;

ReadBuffersPtr makeReadBuffers();

// Reads `text` into `into`, reusing the members, elements and strings it holds where the new
// document has a value of the same kind at the same place. ParseError as parse(); `into` is
// then null. `keys` may be null: no renaming.
void readInto(ReadBuffers& buffers, std::string_view text, const KeyRewrite* keys,
              WideNumbers wideNumbers, Value& into);

}  // namespace platform::json::detail
