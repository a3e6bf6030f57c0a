// Where a request ends in what a connection has sent: the connection loop waits for exactly
// that much before a worker takes the request up.

#include "server/request_framing.h"

#include <gtest/gtest.h>

namespace pallix::server {
namespace {

using State = RequestFrame::State;

// Uses the default limits. Three of the cut cases lack just the last byte of a request that is
// complete in another row, which pins the end to the byte.
TEST(RequestFraming, FindsTheEndOfEachKindOfRequest) {
    const std::string get = "GET /api/Health HTTP/1.1\r\nHost: a\r\n\r\n";
    // The lower-case name and the blanks around 5 have to be ignored for the length to be found.
    const std::string post =
        "POST /api/Draw HTTP/1.1\r\nHost: a\r\ncontent-length:  5 \r\n\r\nparam";
    // Chunks of 3 and 2 bytes carry "param"; the mixed case, the extension and the trailer each
    // have to be accepted on the way to the blank line.
    const std::string chunked =
        "POST /api/Draw HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n"
        "3;ext=1\r\npar\r\n2\r\nam\r\n0\r\nTrailer: x\r\n\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        State state;
        std::size_t size;
    };
    const Case cases[] = {
        {"a head without a body", get, State::Complete, get.size()},
        {"a pipelined second request is not this one's", get + get, State::Complete, get.size()},
        {"a head cut short", get.substr(0, get.size() - 1), State::NeedMore, 0},
        {"a body by its length", post, State::Complete, post.size()},
        {"a body cut short", post.substr(0, post.size() - 1), State::NeedMore, 0},
        {"a chunked body with a trailer", chunked + "GET", State::Complete, chunked.size()},
        {"a chunked body cut in its last line", chunked.substr(0, chunked.size() - 1),
         State::NeedMore, 0},
        {"a chunked body cut in a chunk", chunked.substr(0, chunked.find("par") + 2),
         State::NeedMore, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RequestFrame frame = frameRequest(c.bytes);
        EXPECT_EQ(frame.state, c.state);
        if (c.state == State::Complete) {
            EXPECT_EQ(frame.size, c.size);
        }
    }
}

// What the library must answer (400, 413, 501) goes to it at once, without waiting for bytes
// that may never come, and the connection closes after its answer.
TEST(RequestFraming, HandsOverWhatCannotBeFramedOrPassesALimit) {
    // Small limits, in the order head, body, chunkedFrame. The longest complete head below is 66
    // bytes with its blank line, within the 68 that a head limit of 64 lets through.
    const FramingLimits limits{64, 16, 256};
    const std::string head = "POST / HTTP/1.1\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        State state;
    };
    // A declared 17 is refused with no body byte present, while 16 waits. The chunk size 11 is
    // hexadecimal, so 17: with 16 data bytes the answer is still NeedMore, and the 17th turns it
    // to Unframed. In "1\r\naXY0" the chunk's one byte is a, and XY stands where its CRLF belongs.
    const Case cases[] = {
        {"a head over its limit", head + std::string(100, 'x'), State::Unframed},
        {"a declared body over its limit", head + "Content-Length: 17\r\n\r\n", State::Unframed},
        {"a declared body at its limit", head + "Content-Length: 16\r\n\r\n", State::NeedMore},
        {"a length that is not a number", head + "Content-Length: 1x\r\n\r\n", State::Unframed},
        {"two lengths that differ", head + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         State::Unframed},
        {"a coding other than chunked", head + "Transfer-Encoding: gzip\r\n\r\n", State::Unframed},
        {"chunked beside a length",
         head + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n", State::Unframed},
        {"a chunk size that is not hexadecimal", head + "Transfer-Encoding: chunked\r\n\r\nz\r\n",
         State::Unframed},
        {"a chunk without its line end",
         head + "Transfer-Encoding: chunked\r\n\r\n1\r\naXY0\r\n\r\n", State::Unframed},
        {"chunks past the body limit, a byte beyond it here",
         head + "Transfer-Encoding: chunked\r\n\r\n11\r\n" + std::string(17, 'a'), State::Unframed},
        {"chunks past the body limit, the byte beyond it not yet here",
         head + "Transfer-Encoding: chunked\r\n\r\n11\r\n" + std::string(16, 'a'), State::NeedMore},
        {"chunk framing past its limit",
         head + "Transfer-Encoding: chunked\r\n\r\n" +
             [] {
                 std::string many;
                 for (int i = 0; i < 100; ++i)
                     many += "0000001\r\na\r\n";
                 return many;
             }(),
         State::Unframed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the state is compared; size differs with the check that gave up, being the head
        // alone for a bad header and the bytes received for a bad chunk.
        EXPECT_EQ(frameRequest(c.bytes, limits).state, c.state);
    }
}

// The first request's 3 body bytes are absent, so its frame is NeedMore; the flag has to be set
// already then, while the client may still hold the body back.
TEST(RequestFraming, SeesAnExpectationOfContinue) {
    EXPECT_TRUE(frameRequest("POST / HTTP/1.1\r\nExpect: 100-Continue\r\nContent-Length: 3\r\n\r\n")
                    .expectsContinue);
    EXPECT_FALSE(frameRequest("POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\n").expectsContinue);
}

// Only what came as "Range" reaches the handler under the handler's name for it.
TEST(RequestFraming, RenamesRangeFieldsOfTheHeadOnly) {
    // No length is declared, so the request ends at the blank line and "Range: body" lies beyond
    // headSize, where the rename must not reach.
    std::string bytes =
        "GET /a HTTP/1.1\r\nrange: bytes=0-\r\nX-Pallix-Range: bytes=5-\r\nHost: a\r\n\r\n"
        "Range: body";
    const auto frame = frameRequest(bytes);
    ASSERT_EQ(frame.state, State::Complete);
    const auto change = renameRangeFields(bytes, frame.headSize);
    EXPECT_EQ(bytes,
              "GET /a HTTP/1.1\r\nX-Pallix-Range: bytes=0-\r\nX-Pallix-Ignored: bytes=5-\r\n"
              "Host: a\r\n\r\nRange: body");
    // The first field grows by 14 - 5 and the second by 16 - 14, so the head gains 9 + 2 = 11
    // bytes.
    EXPECT_EQ(change, static_cast<std::ptrdiff_t>(std::string("X-Pallix-Range").size() - 5 +
                                                  std::string("X-Pallix-Ignored").size() -
                                                  std::string("X-Pallix-Range").size()));
}

}  // namespace
}  // namespace pallix::server
