/*
 * Runs WebRequest end to end against local servers and checks what the client reports and, in many
 * tests, what the server recorded. A test takes a server from the fixture, adds its routes, starts
 * it, then has finish() send a request and tick the engine until the transfer ends. Hand-written
 * raw answers stand in where a test needs malformed or unusual heads. Two further fixtures build
 * on the base one: one serves over TLS, the other serves an asset bundle and points the bundle
 * cache at a temporary directory.
 */
#include "platform/net/web_request.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/pump.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/net/asset_bundle_writer.h"
#include "platform/net/bundle_cache.h"
#include "platform/net/raw_answer_server.h"
#include "platform/net/test_server.h"

namespace platform::net {
namespace {

using testing::ServedRequest;
using testing::ServedResponse;
using testing::TestServer;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a byte above 0x7F gives where char is signed.
std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The engine on the real clock: transfers need real time. The servers outlive the engine,
// whose kept-alive connections would otherwise hold up their stop.
class WebRequestTest : public ::testing::Test {
  protected:
    // First of the members, so it is destroyed last: the TLS files and the cache of the derived
    // fixtures live in it.
    platform::testing::TempDir dir;
    // Two slots, so that a test can run a second server beside the fixture's own. They are
    // optionals because each server is built in place by serve(), with or without TLS.
    std::optional<TestServer> servers[2];
    RealClock clock;
    Engine engine{clock};

    // Builds a server in slot `which` (0 or 1) and returns it not yet started: the caller adds
    // routes, then calls start(). Calling it again for the same slot destroys the server there and
    // leaves earlier references to it dangling.
    TestServer& serve(std::optional<testing::TlsFiles> tls = std::nullopt, int which = 0) {
        return servers[which].emplace(std::move(tls));
    }

    // Sends the request and pumps the engine until it is done, whether it succeeds or fails; the
    // caller checks error(). The request must not have been sent before. A failed ASSERT here
    // leaves only this helper, and the calling test goes on.
    void finish(const std::shared_ptr<WebRequest>& request) {
        auto operation = request->send();
        platform::testing::pumpUntil(engine, [&] { return operation->isDone(); });
        ASSERT_TRUE(request->isDone());
        // Holds for failed transfers too, since progress is 1 once done whatever the outcome.
        EXPECT_EQ(operation->progress(), 1.0f);
    }
};

TEST_F(WebRequestTest, GetPostAndPutRoundTripWithHeaders) {
    auto& server = serve();
    // Answers with the method, a space and the body, and copies the X-Probe request header into
    // X-Echo, or "-" if there was none. The server's header map is searched by the lower-case
    // name.
    auto echo = [](const ServedRequest& req, ServedResponse& res) {
        res.body = req.method + " " + req.body;
        res.contentType = "text/plain; charset=iso-8859-1";  // text stays UTF-8 regardless
        auto it = req.headers.find("x-probe");
        res.headers.push_back({"X-Echo", it == req.headers.end() ? "-" : it->second});
    };
    server.route("GET", "/echo", echo);
    server.route("POST", "/echo", echo);
    server.route("PUT", "/echo", echo);
    server.start();

    // The route is registered as "/echo", so the query must not take part in matching it.
    auto get = WebRequest::get(server.baseUrl() + "/echo?q=1");
    // Bytes outside ASCII are allowed in a header value and must come back unchanged, as the two
    // X-Echo checks below show.
    get->setRequestHeader("X-Probe", "caf\xc3\xa9");
    finish(get);
    EXPECT_EQ(get->error(), "");
    EXPECT_EQ(get->responseCode(), 200);
    EXPECT_EQ(get->downloadHandler()->text(), "GET ");
    // responseHeader() finds the name in another case, while the map in the next check is keyed by
    // the name as the server sent it.
    EXPECT_EQ(get->responseHeader("x-echo"), "caf\xc3\xa9");
    EXPECT_EQ(get->responseHeaders().at("X-Echo"), "caf\xc3\xa9");

    // The space, '&', '=' and '/' would change the form's meaning if sent as they are: "a b&c" has
    // to travel as "a+b%26c" to arrive as one field. The second field shows that an empty value is
    // still sent.
    const FormFields form = {{"param", "a b&c=d/\xe3\x81\x82"}, {"empty", ""}};
    auto post = WebRequest::post(server.baseUrl() + "/echo", form);
    finish(post);
    EXPECT_EQ(post->error(), "");
    const auto served = server.requests().back();
    EXPECT_EQ(served.params.at("param"), "a b&c=d/\xe3\x81\x82");
    EXPECT_EQ(served.params.at("empty"), "");
    EXPECT_EQ(served.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(post->uploadProgress(), 1.0f);

    // The zero byte and 0xFF show that the body goes by its length and not as text, which would
    // end after 'x'.
    const std::vector<std::uint8_t> raw = {'x', 0, 'y', 0xFF};
    auto put = WebRequest::put(server.baseUrl() + "/echo", raw);
    finish(put);
    EXPECT_EQ(put->error(), "");
    // The length 4 is given because the literal holds a NUL, at which a string built from the
    // pointer alone would stop. The answer below has 8 bytes: "PUT " and these 4.
    EXPECT_EQ(server.requests().back().body, std::string("x\0y\xff", 4));
    EXPECT_EQ(server.requests().back().headers.at("content-type"), "application/octet-stream");
    EXPECT_EQ(put->downloadHandler()->text(), std::string("PUT x\0y\xff", 8));
}

TEST_F(WebRequestTest, TheStatusLineIsAmongTheHeadersAndAPeerCannotForgeIt) {
    auto& server = serve();
    server.route("GET", "/forged", [](const ServedRequest&, ServedResponse& res) {
        res.status = 201;
        // Differs from StatusHeader only in case, so a map that kept both would leave a lookup
        // that ignores case with two candidates.
        res.headers.push_back({"Status", "200 fine"});
        res.headers.push_back({"X-Kept", "1"});
    });
    server.start();
    auto request = WebRequest::get(server.baseUrl() + "/forged");
    finish(request);
    EXPECT_EQ(request->error(), "");
    // Collects each header whose name is "status" in whatever case; exactly one may remain, with
    // the real 201 and not the peer's 200.
    std::vector<std::pair<std::string, std::string>> statuses;
    for (const auto& [name, value] : request->responseHeaders())
        if (lowerCase(name) == "status") statuses.emplace_back(name, value);
    EXPECT_EQ(statuses, (decltype(statuses){{"STATUS", "HTTP/1.1 201 Created"}}));
    EXPECT_EQ(request->responseHeader("x-kept"), "1");
}

TEST_F(WebRequestTest, ConnectionsAreReused) {
    auto& server = serve();
    server.route("GET", "/a", [](const ServedRequest&, ServedResponse& res) { res.body = "a"; });
    server.start();
    // finish() waits for each request before the next begins, so one connection can carry all
    // three. The client's port, as the server sees it, stays the same only if that connection was
    // kept open.
    for (int i = 0; i < 3; ++i)
        finish(WebRequest::get(server.baseUrl() + "/a"));
    const auto served = server.requests();
    ASSERT_EQ(served.size(), 3u);
    EXPECT_EQ(served[0].remotePort, served[1].remotePort);
    EXPECT_EQ(served[1].remotePort, served[2].remotePort);
}

TEST_F(WebRequestTest, ErrorStatusesFailNamingTheStatus) {
    auto& server = serve();
    for (int status : {404, 503, 400}) {
        // The handler captures the status by value, as it runs long after this loop variable is
        // gone.
        server.route("GET", "/status" + std::to_string(status),
                     [status](const ServedRequest&, ServedResponse& res) {
                         res.status = status;
                         res.body = "why";
                     });
    }
    // A success without a body: 204 is below 400, so the error must stay empty.
    server.route("GET", "/ok", [](const ServedRequest&, ServedResponse& res) { res.status = 204; });
    server.start();
    struct Case {
        int status;
        const char* text;
    };
    for (auto c :
         {Case{404, "HTTP/1.1 404 Not Found"}, Case{503, "HTTP/1.1 503 Service Unavailable"},
          Case{400, "HTTP/1.1 400 Bad Request"}}) {
        auto request = WebRequest::get(server.baseUrl() + "/status" + std::to_string(c.status));
        finish(request);
        // The error is the whole status line, and the body remains readable through the download
        // handler beside it.
        EXPECT_EQ(request->error(), c.text);
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->downloadHandler()->text(), "why");
    }
    auto ok = WebRequest::get(server.baseUrl() + "/ok");
    finish(ok);
    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(ok->responseCode(), 204);
}

TEST_F(WebRequestTest, AResponseOverTheLimitFailsWhetherDeclaredOrUnpacked) {
    auto& server = serve();
    // 100,000 bytes plain, and text the server sends compressed to a few hundred bytes that
    // unpack to 100,000.
    server.route("GET", "/plain", [](const ServedRequest&, ServedResponse& res) {
        res.body = std::string(100'000, 'x');
        res.contentType = "application/octet-stream";
    });
    server.route("GET", "/packed", [](const ServedRequest&, ServedResponse& res) {
        res.body = std::string(100'000, 'x');
        res.contentType = "text/plain";
    });
    server.start();
    struct Case {
        const char* path;
        std::uint64_t limit;
        const char* error;
    };
    // The packed body is far below 10,000 bytes on the wire, so its failure shows that the limit
    // counts unpacked bytes. The last two rows show that the limit is inclusive: 100,000 bytes
    // pass under a limit of 100,000.
    for (const Case& c : {Case{"/plain", 10'000, "Response too large: over 10000 bytes"},
                          Case{"/packed", 10'000, "Response too large: over 10000 bytes"},
                          Case{"/plain", 100'000, ""}, Case{"/packed", 100'000, ""}}) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.limit));
        auto request = WebRequest::get(server.baseUrl() + c.path);
        // Has to come before finish(), which sends the request; after that, configuration throws.
        request->setMaxResponseBytes(c.limit);
        finish(request);
        EXPECT_EQ(request->error(), c.error);
        // An empty expected error marks a success, and only then is the body compared in full.
        if (!*c.error) {
            EXPECT_EQ(request->downloadHandler()->text(), std::string(100'000, 'x'));
        }
    }
}

// Against a peer that sends more than an answer can be: memory holds at most the limit, in
// one block (never a copy at each doubling), and the transfer ends there.
TEST_F(WebRequestTest, AnEndlessOrOversizedBodyStopsAtTheLimitInOneBlock) {
    auto& server = serve();
    // No byte count is given, so the body has no end and only the client's limit can stop it.
    server.streamRoute("GET", "/endless", {});
    // 50 MiB is 52,428,800 bytes, so the declared length alone is already over the default limit
    // of 262,144.
    server.streamRoute("GET", "/declared", {.bytes = std::uint64_t{50} << 20});
    // Below the limit but with no declared length, so the client cannot size its block from the
    // head.
    server.streamRoute("GET", "/fits", {.bytes = 200'000, .declareLength = false});
    server.start();
    struct Case {
        const char* path;
        // A plain function pointer, which a lambda without captures converts to.
        std::shared_ptr<WebRequest> (*make)(std::string);
        std::uint64_t limit;
        const char* error;
    };
    // getAssetBundle is overloaded and takes a CRC as well, so its address does not fit `make`;
    // the lambda fills in the default CRC.
    auto bundle = [](std::string url) { return WebRequest::getAssetBundle(std::move(url)); };
    const Case cases[] = {
        {"/endless", &WebRequest::get, WebRequest::DefaultMaxResponseBytes,
         "Response too large: over 262144 bytes"},
        {"/declared", &WebRequest::get, WebRequest::DefaultMaxResponseBytes,
         "Response too large: over 262144 bytes"},
        {"/endless", bundle, WebRequest::MaxBundleBytes, "Response too large: over 67108864 bytes"},
        {"/fits", &WebRequest::get, WebRequest::DefaultMaxResponseBytes, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = c.make(server.baseUrl() + c.path);
        // Checks the limit each factory sets: 256 << 10 is 262,144 for a plain GET, 64 << 20 is
        // 67,108,864 for a bundle.
        EXPECT_EQ(request->maxResponseBytes(), c.limit);
        finish(request);
        EXPECT_EQ(request->error(), c.error);
        // Checks the capacity and not the size, since a buffer that grows by doubling can hold far
        // more memory than the bytes in it.
        EXPECT_LE(request->downloadHandler()->data().capacity(), c.limit);
        // The piece that crosses the limit is counted before the transfer ends, so the count may
        // run past it; 1 MiB is the slack allowed.
        EXPECT_LE(request->receivedBytes(), c.limit + 1024 * 1024);
        if (!*c.error) {
            EXPECT_EQ(request->downloadHandler()->text(), std::string(200'000, 'x'));
        }
    }
}

// An error body is quoted, never read: only its head is kept, whatever its size, and the
// transfer ends at the limit with the status as its error.
TEST_F(WebRequestTest, OfAnErrorBodyOnlyTheHeadIsKept) {
    auto& server = serve();
    const std::uint64_t fifty = std::uint64_t{50} << 20;
    server.streamRoute("GET", "/declared", {.status = 500, .bytes = fifty, .fill = 'e'});
    server.streamRoute("GET", "/chunked",
                       {.status = 503, .bytes = fifty, .declareLength = false, .fill = 'e'});
    server.streamRoute("GET", "/endless", {.status = 502, .fill = 'e'});
    // Shorter than the 1024 bytes of head, so it is kept whole.
    server.streamRoute("GET", "/small", {.status = 404, .bytes = 500, .fill = 'e'});
    server.start();
    struct Case {
        const char* path;
        const char* error;
        std::size_t kept;
    };
    for (const Case& c : {Case{"/declared", "HTTP/1.1 500 Internal Server Error", 1024},
                          Case{"/chunked", "HTTP/1.1 503 Service Unavailable", 1024},
                          Case{"/endless", "HTTP/1.1 502 Bad Gateway", 1024},
                          Case{"/small", "HTTP/1.1 404 Not Found", 500}}) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::get(server.baseUrl() + c.path);
        finish(request);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->downloadHandler()->text(), std::string(c.kept, 'e'));
        EXPECT_LE(request->downloadHandler()->data().capacity(), WebRequest::ErrorBodyHeadBytes);
        // Counting goes on after the kept head is full. The 50 MiB bodies would reach 52,428,800
        // if read to their end; staying under 262,144 + 1,048,576 = 1,310,720 shows that the
        // transfer stopped early.
        EXPECT_LE(request->receivedBytes(), WebRequest::DefaultMaxResponseBytes + 1024 * 1024);
    }
}

// libcurl takes a status line whatever its case (and "http/1.1 500" as an HTTP/1.0 200): the
// answer's headers must still carry it, and the body be taken as libcurl's status says.
TEST_F(WebRequestTest, AStatusLineInAnyCaseIsTheStatusLine) {
    struct Case {
        const char* statusLine;
        long status;
        const char* error;
        // Bytes left in the handler: the full 3000 when libcurl's status is below 400, the
        // 1024-byte head when it is an error status.
        std::size_t kept;
    };
    for (const Case& c : {Case{"http/1.1 500 Internal Server Error", 200, "", 3000},
                          Case{"Http/1.1 200 OK", 200, "", 3000},
                          Case{"HTTP/1.1 500 Internal Server Error", 500,
                               "HTTP/1.1 500 Internal Server Error", 1024},
                          // libcurl's status -1, which would pass for a success.
                          Case{"HTTP/2-1 4040", -1, "No HTTP status: HTTP/2-1 4040", 3000}}) {
        SCOPED_TRACE(c.statusLine);
        testing::RawAnswerServer server(std::string(c.statusLine) +
                                        "\r\nContent-Length: 3000\r\n\r\n" +
                                        std::string(3000, 'e'));
        auto request = WebRequest::get(server.baseUrl() + "/api/Launch");
        finish(request);
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->error(), c.error);
        // The line is stored as the peer sent it, with its case unchanged.
        EXPECT_EQ(request->responseHeader(WebRequest::StatusHeader), c.statusLine);
        EXPECT_EQ(request->downloadedBytes(), c.kept);
    }
}

// libcurl ends the head at a line that begins with a line break, whatever follows on it: the
// rest is body, and nothing on that line may pass for one of the answer's headers.
TEST_F(WebRequestTest, ALineBeginningWithABreakEndsTheHead) {
    struct Case {
        const char* lineStart;
        const char* body;
    };
    // A CR takes the rest of its line into the head's end; a LF is that end by itself.
    for (const Case& c : {Case{"\r", "\r\nbody"}, Case{"\n", "Content-Length: 5863\r\n\r\nbody"}}) {
        SCOPED_TRACE(c.lineStart[0] == '\r' ? "CR" : "LF");
        // With no valid length, "Connection: close" lets the body end when the server closes. Were
        // 5863 taken as the length, the few bytes that follow would count as a cut transfer and
        // the request would fail.
        testing::RawAnswerServer server(std::string("HTTP/1.1 200 OK\r\nConnection: close\r\n") +
                                        c.lineStart + "Content-Length: 5863\r\n\r\nbody");
        auto request = WebRequest::get(server.baseUrl() + "/api/Launch");
        finish(request);
        EXPECT_EQ(request->error(), "");
        EXPECT_FALSE(request->responseHeader("Content-Length"));
        EXPECT_EQ(request->downloadHandler()->text(), c.body);
    }
}

// libcurl reads a header only by a name right before its colon: a name with a blank in it (or
// none) is no header, and the body runs to the close whatever length such a line names.
TEST_F(WebRequestTest, ANameWithABlankBeforeItsColonIsNoHeader) {
    // A blank or a tab before the colon, a blank at the start, no name at all, and a blank inside
    // the name.
    for (const char* line : {"Content-Length :4", "Content-Length\t:4", " Content-Length: 4", ": 4",
                             "Content Length: 4"}) {
        SCOPED_TRACE(line);
        // If the line counted as a length, the body would end after 4 bytes, at "the ". The X-Kept
        // line after it shows that the bad line does not stop the headers that follow from being
        // read.
        testing::RawAnswerServer server(std::string("HTTP/1.1 200 OK\r\nConnection: close\r\n") +
                                        line + "\r\nX-Kept: yes\r\n\r\nthe whole body");
        auto request = WebRequest::get(server.baseUrl() + "/api/Launch");
        finish(request);
        EXPECT_EQ(request->error(), "");
        EXPECT_FALSE(request->responseHeader("Content-Length"));
        EXPECT_EQ(request->responseHeader("X-Kept").value_or(""), "yes");
        EXPECT_EQ(request->downloadHandler()->text(), "the whole body");
    }
}

// A chunked body ends where its chunks say: a Content-Length beside it, before or after, says
// nothing of it (one past the answer's limit must not refuse a small body).
TEST_F(WebRequestTest, AChunkedBodyIsTakenWhateverLengthIsNamedBesideIt) {
    // Both orders are tried because headers are read one at a time: the length may be seen before
    // it is known that the body is chunked.
    for (const bool lengthFirst : {true, false}) {
        SCOPED_TRACE(lengthFirst ? "length first" : "coding first");
        const std::string length = "Content-Length: 99999999999\r\n";
        const std::string coding = "Transfer-Encoding: chunked\r\n";
        testing::RawAnswerServer server("HTTP/1.1 200 OK\r\n" +
                                        (lengthFirst ? length + coding : coding + length) +
                                        "\r\n5\r\nhello\r\n0\r\n\r\n");
        auto request = WebRequest::get(server.baseUrl() + "/api/Launch");
        finish(request);
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->downloadHandler()->text(), "hello");
        // bodyBytes() would give the larger of the declared and received lengths, so 5 shows that
        // the 99999999999 was not kept as this body's length.
        EXPECT_EQ(request->bodyBytes(), 5u);
    }
}

TEST_F(WebRequestTest, ARefusedConnectionFails) {
    // Taken from a server that has started and is already destroyed when the request goes out, so
    // the port is a real one with no listener.
    int port;
    {
        TestServer gone;
        gone.start();
        port = gone.port();
    }
    auto request = WebRequest::get("http://127.0.0.1:" + std::to_string(port) + "/");
    finish(request);
    // Only part of the text is compared, as libcurl's message may also name the host, the port or
    // a time.
    EXPECT_NE(request->error().find("Couldn't connect to server"), std::string::npos)
        << request->error();
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, AbortStopsTheTransferAndNothingArrivesAfter) {
    auto& server = serve();
    server.holdRoute("/hold");
    server.start();
    auto request = WebRequest::get(server.baseUrl() + "/hold");
    request->send();
    // Waits until the server holds the request, so that abort() meets a transfer under way and not
    // one still to begin.
    platform::testing::pumpUntil(engine, [&] { return server.heldCount() == 1; });
    ASSERT_EQ(server.heldCount(), 1);
    request->abort();
    // abort() ends the request at once: no engine tick lies between the call and this check.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request aborted");
    server.release();
    // The server is now free to answer; these ticks give a late answer the chance to show up
    // before the state is checked again.
    for (int i = 0; i < 50; ++i)
        engine.tick();
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->downloadHandler()->data().size(), 0u);
}

TEST_F(WebRequestTest, ATransferTimeOutFails) {
    auto& server = serve();
    server.holdRoute("/hold");
    server.start();
    auto request = WebRequest::get(server.baseUrl() + "/hold");
    // The route is never released, so only this time-out can end the transfer. The fixture runs on
    // the real clock, so the 0.2 seconds really pass.
    request->setTimeoutSeconds(0.2);
    finish(request);
    EXPECT_NE(request->error().find("Timeout was reached"), std::string::npos) << request->error();
}

TEST_F(WebRequestTest, ASentRequestCannotBeChangedOrSentAgain) {
    // The engine is not ticked in this test, so it does not matter whether something listens on
    // this port.
    auto request = WebRequest::get("http://127.0.0.1:1/");
    EXPECT_THROW(request->setRequestHeader("Bad\r\nName", "x"), std::invalid_argument);
    EXPECT_THROW(request->setRequestHeader("X", "injected\r\nHost: evil"), std::invalid_argument);
    request->send();
    EXPECT_THROW(request->send(), std::logic_error);
    // The name and value are valid here, so the exception can come only from the request having
    // been sent. That matters because std::invalid_argument derives from std::logic_error and
    // would pass this check too.
    EXPECT_THROW(request->setRequestHeader("X", "y"), std::logic_error);
    // The constructor is public, so this compiles, but send() needs a shared_ptr owner to share
    // the request with the transfer.
    WebRequest onStack("http://127.0.0.1:1/", "GET");
    EXPECT_THROW(onStack.send(), std::logic_error);
}

// ---- HTTPS ----------------------------------------------------------------------------------

class HttpsTest : public WebRequestTest {
  protected:
    // Must be declared before `server`, whose initializer uses it; it needs `dir`, which the base
    // class has already built. Tests read the certificate path from it.
    testing::TlsFiles local = testing::TlsFiles::make(dir.path());
    TestServer& server = serve(local);

    void SetUp() override {
        server.route("GET", "/hi",
                     [](const ServedRequest&, ServedResponse& res) { res.body = "hi"; });
        server.start();
    }
};

TEST_F(HttpsTest, TrustsTheServerThroughTheCaFile) {
    auto perRequest = WebRequest::get(server.baseUrl() + "/hi");
    perRequest->setCaFile(local.certificateFile);
    finish(perRequest);
    EXPECT_EQ(perRequest->error(), "");
    EXPECT_EQ(perRequest->downloadHandler()->text(), "hi");

    // Set after the first request is done, so that one could rely only on its own CA file. The
    // default is process-wide, and the next test needs it absent.
    testing::ScopedDefaultCaFile trusted{local.certificateFile};
    auto byDefault = WebRequest::get(server.baseUrl() + "/hi");
    finish(byDefault);
    EXPECT_EQ(byDefault->error(), "");
}

TEST_F(HttpsTest, FailsVerificationWithoutIt) {
    auto request = WebRequest::get(server.baseUrl() + "/hi");
    finish(request);
    EXPECT_NE(request->error(), "");
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    // Verification fails during the TLS handshake, before an HTTP request is sent, so the route is
    // never reached.
    EXPECT_EQ(server.requestCount("/hi"), 0);
}

TEST_F(HttpsTest, FailsWhenTheCertificateNamesAnotherHost) {
    crypto::CertificateSubject elsewhere;
    elsewhere.commonName = "elsewhere.invalid";
    elsewhere.dnsNames = {"elsewhere.invalid"};
    elsewhere.ipAddresses = {"127.0.0.2"};
    auto other = testing::TlsFiles::make(dir.path(), "other", elsewhere);
    // Uses slot 1: building it in slot 0 would destroy the fixture's server and leave `server`
    // dangling.
    auto& wrongName = serve(other, 1);
    wrongName.route("GET", "/hi",
                    [](const ServedRequest&, ServedResponse& res) { res.body = "hi"; });
    wrongName.start();
    auto request = WebRequest::get(wrongName.baseUrl() + "/hi");
    // The certificate itself is trusted, so the wrong host is the one reason left to fail.
    request->setCaFile(other.certificateFile);
    finish(request);
    EXPECT_NE(request->error().find("127.0.0.1"), std::string::npos) << request->error();
    EXPECT_EQ(wrongName.requestCount("/hi"), 0);
}

// ---- cached bundle download -----------------------------------------------------------------

class CachedBundleTest : public WebRequestTest {
  protected:
    TestServer& server = serve();
    // The route reads this and `status` anew for each request, so a test changes the next answer
    // by setting them between loads.
    std::string bundleBytes;
    int status = 200;
    const Hash128 v1 = *Hash128::parse("11111111111111111111111111111111");
    const Hash128 v2 = *Hash128::parse("22222222222222222222222222222222");
    // The file name, without its extension and in lower case, is the name the cache files the
    // bundle under; see cached().
    const std::string path = "/dir/BF50D5E661106D0ABE925AF3C2E6F7E7.asset";
    // Sends the user cache to the fixture's temporary directory, so copies made by a test stay
    // within it.
    platform::testing::ScopedUserDir cacheDir{platform::testing::UserDir::Cache, dir.path()};

    void SetUp() override {
        auto bytes =
            AssetBundleWriter().add("Header_1", AssetKind::Data, std::string_view("h1")).finish();
        bundleBytes.assign(bytes.begin(), bytes.end());
        server.route("GET", path, [this](const ServedRequest&, ServedResponse& res) {
            res.status = status;
            res.body = bundleBytes;
            res.contentType = "application/octet-stream";
        });
        server.start();
    }

    // Requests the bundle under `hash` and returns the finished request, successful or not. With a
    // crc of 0 the contents are not held to a CRC. The "?crc=305" belongs to the URL alone:
    // neither the route nor the cached name depends on it.
    std::shared_ptr<WebRequest> load(const Hash128& hash, std::uint32_t crc = 0) {
        auto request = WebRequest::getAssetBundle(server.baseUrl() + path + "?crc=305", hash, crc);
        finish(request);
        return request;
    }
    // The cast is unchecked, so pass only requests made by getAssetBundle(). The reference is good
    // only while the request keeps its handler.
    static const DownloadHandlerAssetBundle& handler(const std::shared_ptr<WebRequest>& r) {
        return static_cast<const DownloadHandlerAssetBundle&>(*r->downloadHandler());
    }
    std::filesystem::path cached(const Hash128& hash) {
        return BundleCache().pathFor("bf50d5e661106d0abe925af3c2e6f7e7", hash);
    }
};

TEST_F(CachedBundleTest, AHitSendsNoRequest) {
    auto first = load(v1);
    ASSERT_EQ(first->error(), "");
    EXPECT_FALSE(handler(first).fromCache());
    EXPECT_TRUE(std::filesystem::exists(cached(v1)));
    EXPECT_EQ(first->downloadHandler()->text(), "");  // the bundle handler offers no text

    auto second = load(v1);
    ASSERT_EQ(second->error(), "");
    EXPECT_TRUE(handler(second).fromCache());
    EXPECT_EQ(handler(second).assetBundle()->loadAsset("Header_1")->text(), "h1");
    // One request for two loads: the second was answered from the cache.
    EXPECT_EQ(server.requestCount(path), 1);
}

// The copy's hash still matches, but the caller asks for a CRC it does not have: the copy is
// not taken, and the bundle fetched again is checked like any download.
TEST_F(CachedBundleTest, ACachedCopyWithTheWrongCrcIsNotTaken) {
    const auto first = load(v1);
    ASSERT_EQ(first->error(), "");
    // The real CRC, read from the opened bundle, so that crc + 1 below is certain to be wrong.
    const std::uint32_t crc = handler(first).assetBundle()->crc();

    const auto matching = load(v1, crc);
    ASSERT_EQ(matching->error(), "");
    EXPECT_TRUE(handler(matching).fromCache());
    EXPECT_EQ(server.requestCount(path), 1);

    const auto other = load(v1, crc + 1);
    EXPECT_FALSE(handler(other).fromCache());
    EXPECT_NE(other->error().find("CRC Mismatch"), std::string::npos) << other->error();
    EXPECT_FALSE(handler(other).assetBundle());
    // The second request shows that the copy was passed over; the server sent the same bytes, so
    // the download failed the same CRC check.
    EXPECT_EQ(server.requestCount(path), 2);
}

TEST_F(CachedBundleTest, ADamagedCopyIsFetchedAgainInTheSameAttempt) {
    load(v1);
    // The temporary stream is closed at the end of this statement, so the damaged file is complete
    // on disk before the next load reads it.
    std::ofstream(cached(v1), std::ios::binary | std::ios::trunc) << "garbage";
    auto again = load(v1);
    ASSERT_EQ(again->error(), "");
    EXPECT_FALSE(handler(again).fromCache());
    EXPECT_EQ(server.requestCount(path), 2);
    // The fresh download has replaced the garbage, so the file is back to the bundle's full size.
    EXPECT_EQ(std::filesystem::file_size(cached(v1)), bundleBytes.size());
}

// The cache reads each byte once; a flipped bit anywhere must still be found before the
// bundle is handed out: in the header, the index checksum, an asset's data, the last byte.
TEST_F(CachedBundleTest, ADamagedByteAnywhereInTheCachedCopyIsFound) {
    bundleBytes.clear();
    auto bytes = AssetBundleWriter()
                     .add("Header_1", AssetKind::Data, std::string(3000, 'h'))
                     .add("Header_2", AssetKind::Data, std::string(5000, 'j'))
                     .finish();
    bundleBytes.assign(bytes.begin(), bytes.end());
    const std::size_t size = bundleBytes.size();
    // The assets' 3000 + 5000 bytes end the file, and the 4 bytes just before them are the index
    // checksum.
    const std::size_t indexChecksum = size - 8000 - 4;
    int fetches = 0;
    for (std::size_t offset : {std::size_t{0}, std::size_t{9}, indexChecksum, size / 2, size - 1}) {
        // The cache is empty at the start of each round, so this load fetches and stores an intact
        // copy to damage. With the second load each round adds two fetches, ten in all.
        load(v1);
        ++fetches;
        // Opening for both reading and writing, without truncation, keeps the rest of the copy as
        // it is.
        std::fstream file(cached(v1), std::ios::binary | std::ios::in | std::ios::out);
        file.seekg(static_cast<std::streamoff>(offset));
        const char old = static_cast<char>(file.get());
        // Reading moved the position on by one, so it is set back to overwrite the same byte. A
        // file stream also needs a seek between reading and writing.
        file.seekp(static_cast<std::streamoff>(offset));
        // XOR with 0x10 flips exactly one bit, so the new byte differs from the old whatever its
        // value.
        file.put(static_cast<char>(old ^ 0x10));
        // Writes the byte out before the next load opens the file.
        file.close();

        auto again = load(v1);
        ++fetches;
        ASSERT_EQ(again->error(), "") << offset;
        EXPECT_FALSE(handler(again).fromCache()) << "damage at " << offset << " went unseen";
        EXPECT_EQ(server.requestCount(path), fetches) << offset;
        EXPECT_EQ(handler(again).assetBundle()->loadAsset("Header_2")->text(),
                  std::string(5000, 'j'));
        // Removes the good copy just fetched again; otherwise the next round's first load would be
        // a hit and `fetches` would run ahead of the server's count.
        ASSERT_TRUE(clearBundleCache());
    }
}

TEST_F(CachedBundleTest, ANewHashFetchesAnewAndDropsTheOldCopy) {
    load(v1);
    auto newer = load(v2);
    ASSERT_EQ(newer->error(), "");
    EXPECT_EQ(server.requestCount(path), 2);
    // Both hashes share one bundle name, and storing the newer copy removes the older one.
    EXPECT_FALSE(std::filesystem::exists(cached(v1)));
    EXPECT_TRUE(std::filesystem::exists(cached(v2)));

    EXPECT_TRUE(clearBundleCache());
    EXPECT_FALSE(std::filesystem::exists(cached(v2)));
    load(v2);
    // The third fetch, after one each for v1 and v2: clearing the cache left nothing to hit.
    EXPECT_EQ(server.requestCount(path), 3);
}

TEST_F(CachedBundleTest, FailuresCacheNothing) {
    auto wrongCrc = load(v1, 12345);
    EXPECT_NE(wrongCrc->error().find("CRC Mismatch"), std::string::npos) << wrongCrc->error();
    EXPECT_FALSE(handler(wrongCrc).assetBundle());

    status = 503;
    // Asks with no CRC, so had the failed download above been stored, this load would have
    // succeeded from the cache instead of reporting the 503.
    auto unavailable = load(v1);
    EXPECT_EQ(unavailable->error(), "HTTP/1.1 503 Service Unavailable");

    status = 200;
    // One byte short: the transfer itself succeeds, and the failure comes from opening the bundle.
    bundleBytes.resize(bundleBytes.size() - 1);
    auto cut = load(v1);
    EXPECT_NE(cut->error().find("Failed to open the downloaded asset bundle"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(cached(v1)));

    // This file name is not one the cache accepts, so the request fails before the server is
    // asked, as the count of 0 shows.
    auto badName = WebRequest::getAssetBundle(server.baseUrl() + "/dir/a-b.asset", v1, 0);
    finish(badName);
    EXPECT_NE(badName->error(), "");
    EXPECT_EQ(server.requestCount("/dir/a-b.asset"), 0);
}

}  // namespace
}  // namespace platform::net
