/*
 * Measures from the raw bytes received so far where one HTTP request ends, and renames range
 * headers in the buffer. frameRequest keeps nothing between calls: it scans again from the first
 * byte, gathers the framing headers through forEachField, then measures a declared body itself or
 * hands its partly filled frame to frameChunked. NeedMore leaves size at 0; Unframed sets it to
 * the head alone or to the bytes received. renameRangeFields reuses the header walk and needs the
 * headSize that frameRequest found.
 */
#include "server/request_framing.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "server/http_text.h"

namespace pallix::server {

namespace {

using State = RequestFrame::State;

// Calls `field(offset, name, value)` for each header line of `head` (which ends with its blank
// line): the offset of the line in `head`, its name and value as views into `head`.
template <class Field>
void forEachField(std::string_view head, Field field) {
    std::size_t line = head.find("\r\n");  // past the request line
    while (line != std::string_view::npos) {
        // `line` sits on the CRLF before the next header. In "GET / HTTP/1.1\r\nHost: a\r\n\r\n"
        // it is 14, then 23; from 23 the next CRLF is found at `start` itself, which is the blank
        // line, and the walk stops.
        const std::size_t start = line + 2;
        const std::size_t end = head.find("\r\n", start);
        if (end == std::string_view::npos || end == start) return;
        const std::string_view text = head.substr(start, end - start);
        const std::size_t colon = text.find(':');
        if (colon != std::string_view::npos)
            field(start, text.substr(0, colon), text.substr(colon + 1));
        line = end;
    }
}

// The whole text has to be digits: "1x" parses as 1 but stops before the x and is refused, as are
// a sign, an empty text and a value too large for size_t.
std::optional<std::size_t> decimal(std::string_view text) {
    std::size_t value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The end of a chunked body that starts at `at`, or where it stops being framable.
RequestFrame frameChunked(std::string_view bytes, std::size_t at, RequestFrame frame,
                          const FramingLimits& limits) {
    // Decoded bytes so far, held to limits.body; `at` also moves over size lines and line ends,
    // which limits.chunkedFrame bounds.
    std::size_t data = 0;
    for (;;) {
        if (at - frame.headSize > limits.chunkedFrame) {
            frame.state = State::Unframed;
            frame.size = bytes.size();
            return frame;
        }
        const std::size_t lineEnd = bytes.find("\r\n", at);
        if (lineEnd == std::string_view::npos) {
            // A size line is a few digits; one that goes on is not one.
            if (bytes.size() - at > 1024) {
                frame.state = State::Unframed;
                frame.size = bytes.size();
            }
            return frame;
        }
        std::string_view sizeText = bytes.substr(at, lineEnd - at);
        sizeText = trimmedBlanks(sizeText.substr(0, sizeText.find(';')));
        std::size_t size = 0;
        const auto [end, error] =
            std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size, 16);
        if (sizeText.empty() || error != std::errc() || end != sizeText.data() + sizeText.size()) {
            frame.state = State::Unframed;
            frame.size = bytes.size();
            return frame;
        }
        at = lineEnd + 2;
        if (size == 0) break;
        // `data` never exceeds limits.body, so this subtraction cannot wrap, whereas `data + size`
        // could with a huge declared size.
        if (size > limits.body - data) {
            // Past the limit: once a byte beyond it is here, the handler reads up to it and
            // answers 413.
            if (bytes.size() - at > limits.body - data) {
                frame.state = State::Unframed;
                frame.size = bytes.size();
            }
            return frame;
        }
        data += size;
        // The 2 is the CRLF after the data: a chunk of 3 needs 5 more bytes before it counts.
        if (bytes.size() < at + size + 2) return frame;
        if (bytes.substr(at + size, 2) != "\r\n") {
            frame.state = State::Unframed;
            frame.size = bytes.size();
            return frame;
        }
        at += size + 2;
    }
    // Trailer fields, then the blank line.
    for (;;) {
        const std::size_t lineEnd = bytes.find("\r\n", at);
        if (lineEnd == std::string_view::npos) {
            if (bytes.size() - at > limits.head) {
                frame.state = State::Unframed;
                frame.size = bytes.size();
            }
            return frame;
        }
        if (lineEnd == at) {
            frame.state = State::Complete;
            frame.size = lineEnd + 2;
            return frame;
        }
        at = lineEnd + 2;
    }
}

}  // namespace

RequestFrame frameRequest(std::string_view bytes, const FramingLimits& limits) {
    RequestFrame frame;
    const std::size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) {
        if (bytes.size() > limits.head) {
            frame.state = State::Unframed;
            frame.size = bytes.size();
        }
        return frame;
    }
    frame.headSize = headEnd + 4;
    // headSize counts the four bytes "\r\n\r\n", the limit does not: with a limit of 64, a
    // headSize of 68 still passes.
    if (frame.headSize > limits.head + 4) {
        frame.state = State::Unframed;
        frame.size = frame.headSize;
        return frame;
    }
    const std::string_view head = bytes.substr(0, frame.headSize);
    std::optional<std::size_t> length;
    bool lengthBroken = false;
    bool chunked = false;
    bool otherCoding = false;
    forEachField(head, [&](std::size_t, std::string_view name, std::string_view value) {
        value = trimmedBlanks(value);
        if (equalsIgnoringCase(name, "Content-Length")) {
            const auto parsed = decimal(value);
            // Equal repeats are accepted, differing ones are not. The flag is kept apart because a
            // later good value would overwrite the empty `length` that a bad one left.
            if (!parsed || (length && *length != *parsed)) lengthBroken = true;
            length = parsed;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            // The whole value has to match, so a list such as "gzip, chunked" counts as another
            // coding.
            if (equalsIgnoringCase(value, "chunked")) {
                chunked = true;
            } else {
                otherCoding = true;
            }
        } else if (equalsIgnoringCase(name, "Expect")) {
            frame.expectsContinue = equalsIgnoringCase(value, "100-continue");
        }
    });
    // Decided after the walk, so the order of the headers does not matter. Chunked beside a length
    // gives two answers to where the body ends.
    if (otherCoding || lengthBroken || (chunked && length)) {
        frame.state = State::Unframed;
        frame.size = frame.headSize;
        return frame;
    }
    if (chunked) return frameChunked(bytes, frame.headSize, frame, limits);
    const std::size_t body = length.value_or(0);
    if (body > limits.body) {
        // Answered 413 from the declared length, the body unread.
        frame.state = State::Unframed;
        frame.size = frame.headSize;
        return frame;
    }
    // The head was found in `bytes`, so the subtraction cannot wrap. The returned frame already
    // carries headSize and expectsContinue while the body is awaited.
    if (bytes.size() - frame.headSize < body) return frame;
    frame.state = State::Complete;
    frame.size = frame.headSize + body;
    return frame;
}

std::ptrdiff_t renameRangeFields(std::string& bytes, std::size_t headSize) {
    // Names to replace, at their offsets, found first and replaced from the back.
    std::vector<std::pair<std::size_t, std::size_t>> names;
    const std::string head = bytes.substr(0, headSize);
    forEachField(head, [&](std::size_t at, std::string_view name, std::string_view) {
        if (equalsIgnoringCase(trimmedBlanks(name), "Range") ||
            equalsIgnoringCase(trimmedBlanks(name), kRangeField)) {
            names.emplace_back(at, name.size());
        }
    });
    std::ptrdiff_t change = 0;
    // From the back, since each replacement shifts only what follows it and leaves the earlier
    // offsets valid.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const std::string_view name(bytes.data() + it->first, it->second);
        // Chosen before the replace, which may invalidate `name`. Each field is rewritten once, so
        // a renamed "Range" is not mistaken for a client's own field.
        const std::string_view to = equalsIgnoringCase(trimmedBlanks(name), "Range")
                                        ? kRangeField
                                        : std::string_view("X-Pallix-Ignored");
        bytes.replace(it->first, it->second, to);
        change += static_cast<std::ptrdiff_t>(to.size()) - static_cast<std::ptrdiff_t>(it->second);
    }
    return change;
}

}  // namespace pallix::server
