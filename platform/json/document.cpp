/*
 * Passes each read to detail::readInto with the document's own buffers and root_, so a new read
 * overwrites the tree behind references returned earlier.
 */
#include "platform/json/document.h"

namespace platform::json {

Document::Document() : buffers_(detail::makeReadBuffers()) {}

const Value& Document::read(std::string_view text) {
    // The null pointer means member names stay as written in the text.
    detail::readInto(*buffers_, text, nullptr, WideNumbers::Zero, root_);
    return root_;
}

const Value& Document::read(std::string_view text, const KeyRewrite& keys) {
    detail::readInto(*buffers_, text, &keys, WideNumbers::Zero, root_);
    return root_;
}

const Value& Document::read(std::string_view text, const KeyRewrite& keys,
                            WideNumbers wideNumbers) {
    detail::readInto(*buffers_, text, &keys, wideNumbers, root_);
    return root_;
}

}  // namespace platform::json
