#pragma once
// Where one HTTP/1.1 request ends in the bytes a connection has sent so far, so that the
// connection loop hands a worker only a request it can serve without waiting for the client.
// It reads only what framing needs (the end of the head, Content-Length, chunked transfer);
// the HTTP library parses and answers the rest, a malformed request included.

#include <cstddef>
#include <string>
#include <string_view>

namespace pallix::server {

struct FramingLimits {
    std::size_t head = 16 * 1024;           // request line and headers
    std::size_t body = 64 * 1024;           // the body as the handler reads it (chunks decoded)
    std::size_t chunkedFrame = 256 * 1024;  // a chunked body with its framing
};

struct RequestFrame {
    enum class State {
        NeedMore,  // wait for more bytes
        Complete,  // `size` bytes are the whole request
        // The request cannot be framed or passes a limit: the library answers it from the
        // `size` bytes there are (400, 413, 414, 501), and the connection closes after.
        Unframed,
    };
    State state = State::NeedMore;
    std::size_t size = 0;
    std::size_t headSize = 0;      // 0 until the head is complete
    bool expectsContinue = false;  // the head asks for "100 Continue" before its body
};

RequestFrame frameRequest(std::string_view bytes, const FramingLimits& limits = {});

// The head's "Range" fields renamed to `kRangeField`, so that the HTTP library leaves ranges to
// the handler (its own parser refuses positions beyond 2^63 and answers a range past the end
// of the content with a Content-Range naming that range). A client's own `kRangeField` is
// renamed away, so that the handler sees only what came as "Range". Returns the change of the
// head's size.
inline constexpr std::string_view kRangeField = "X-Pallix-Range";
std::ptrdiff_t renameRangeFields(std::string& bytes, std::size_t headSize);

}  // namespace pallix::server
