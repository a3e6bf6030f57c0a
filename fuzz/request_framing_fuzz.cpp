// Request framing and the rename of range fields on arbitrary bytes, as a client sends them to
// the connection loop. The frame never claims more bytes than there are, a complete frame is
// found again at the same size when more bytes follow it (a pipelined request never changes
// where this one ends), and the rename keeps everything but the renamed field names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "server/request_framing.h"

using pallix::server::frameRequest;
using pallix::server::FramingLimits;
using pallix::server::renameRangeFields;
using State = pallix::server::RequestFrame::State;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const FramingLimits limits{512, 256, 2048};
    const auto frame = frameRequest(bytes, limits);
    fuzz::check(frame.size <= bytes.size(), "a frame beyond the bytes");
    fuzz::check(frame.headSize <= bytes.size(), "a head beyond the bytes");
    if (frame.state == State::Complete) {
        fuzz::check(frame.size >= frame.headSize && frame.headSize > 0, "a frame without its head");
        const auto again = frameRequest(bytes + "GET / HTTP/1.1\r\n\r\n", limits);
        fuzz::check(again.state == State::Complete && again.size == frame.size,
                    "a following request moved the frame's end");
    }
    if (frame.headSize > 0) {
        std::string renamed = bytes;
        const auto change = renameRangeFields(renamed, frame.headSize);
        fuzz::check(static_cast<std::ptrdiff_t>(renamed.size()) ==
                        static_cast<std::ptrdiff_t>(bytes.size()) + change,
                    "the rename's change is wrong");
        fuzz::check(
            std::string_view(renamed).substr(renamed.size() - (bytes.size() - frame.headSize)) ==
                std::string_view(bytes).substr(frame.headSize),
            "the rename touched the body");
    }
    return 0;
}
