#pragma once
// A JSON document that is read again and again into the same tree: the members, elements and
// strings of the last read are reused where the new text has a value of the same kind at the
// same place, and the document keeps its own parser and buffers. Reading answers of one shape
// (the same endpoint's, say) allocates nothing after the first read; a larger answer grows
// the tree once, to its new size. What is read is exactly what parse() gives.
//
// For readers that look at a document and let it go. A value taken out of the tree (moved
// or copied) is the caller's own, like any value; the next read simply has less to reuse.

#include <string_view>

#include "platform/json/read_into.h"
#include "platform/json/reader.h"
#include "platform/json/value.h"

namespace platform::json {

class Document {
  public:
    Document();

    // The document that `text` holds, as parse() reads it; valid until the next read.
    // ParseError as parse(), and the document then holds null.
    const Value& read(std::string_view text);
    const Value& read(std::string_view text, const KeyRewrite& keys);
    const Value& read(std::string_view text, const KeyRewrite& keys, WideNumbers wideNumbers);

    // The value of the last read; null before the first. It may be changed: the next read
    // starts from whatever it then holds.
    Value& root() { return root_; }
    const Value& root() const { return root_; }

  private:
    detail::ReadBuffersPtr buffers_;
    Value root_;
};

}  // namespace platform::json
