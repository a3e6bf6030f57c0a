#include "app/content/observable_web_request.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/pump.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/net/asset_bundle_writer.h"
#include "platform/net/test_server.h"
#include "platform/rx/testing/stream_on_engine.h"

namespace Pallix {
namespace {

using platform::net::testing::ServedRequest;
using platform::net::testing::ServedResponse;
using platform::net::testing::TestServer;
using platform::rx::testing::receive;
using platform::rx::testing::Received;

class ObservableWebRequestTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the cache directory goes last, after the engine
    // and the server.
    platform::testing::ScopedUserDir cacheDir{platform::testing::UserDir::Cache};
    TestServer server;  // outlives the engine, whose kept connections would hold up its stop
    platform::RealClock clock;
    platform::Engine engine{clock};
    // The served bundle file. Its route reads this member at request time, so it is filled before
    // the server starts and left alone afterwards.
    std::string bundle;

    void SetUp() override {
        auto bytes = platform::net::AssetBundleWriter()
                         .add("Banner", platform::net::AssetKind::Data, std::string_view("b"))
                         .finish();
        bundle.assign(bytes.begin(), bytes.end());
        server.route("GET", "/text", [](const ServedRequest& req, ServedResponse& res) {
            res.body = "\xe3\x81\x82 " + (req.headers.count("x-a") ? req.headers.at("x-a") : "-");
            res.contentType = "text/plain; charset=Shift_JIS";
        });
        server.route("POST", "/form", [](const ServedRequest& req, ServedResponse& res) {
            res.body = req.params.count("param") ? req.params.at("param") : "-";
        });
        server.route("GET", "/busy", [](const ServedRequest&, ServedResponse& res) {
            res.status = 503;
            res.body = "busy";
        });
        server.route("GET", "/busy-at-length", [](const ServedRequest&, ServedResponse& res) {
            res.status = 503;
            res.body = std::string(5u << 20, 'x');
            res.contentType = "application/octet-stream";  // sent as is, with its length
        });
        server.route("GET", "/empty404",
                     [](const ServedRequest&, ServedResponse& res) { res.status = 404; });
        server.route("GET", "/dir/b1.asset",
                     [this](const ServedRequest&, ServedResponse& res) { res.body = bundle; });
        server.holdRoute("/hold");
        server.start();
    }

    std::string url(const std::string& path) const { return server.baseUrl() + path; }

    template <class P>
    void runUntil(P done) {
        platform::testing::pumpUntil(engine, done);
    }
    template <class T>
    std::shared_ptr<Received<T>> finish(const platform::rx::Observable<T>& stream) {
        return platform::rx::testing::receiveToEnd(engine, stream);
    }
    // Rethrows the stored error to recover its concrete type and returns a copy. An error of
    // another type falls through the empty catch to the last throw, so the test fails with a plain
    // message instead of the foreign exception.
    template <class T>
    static WebRequestErrorException failure(const Received<T>& got) {
        if (!got.error) throw std::logic_error("the stream ended without an error");
        try {
            std::rethrow_exception(got.error);
        } catch (const WebRequestErrorException& e) {
            return e;
        } catch (...) {
        }
        throw std::logic_error("not a WebRequestErrorException");
    }
};

TEST_F(ObservableWebRequestTest, EachOperationDeliversOneValueThenCompletes) {
    auto text = finish(ObservableWebRequest::Get(url("/text"), {{"X-A", "1"}}));
    ASSERT_TRUE(text->completed);
    // UTF-8 whatever charset the response names.
    EXPECT_EQ(text->values, (std::vector<std::string>{"\xe3\x81\x82 1"}));

    auto bytes = finish(ObservableWebRequest::GetAndGetBytes(url("/text")));
    ASSERT_EQ(bytes->values.size(), 1u);
    // No X-A header was sent, hence the dash: three bytes for the character, then the space and
    // the dash.
    EXPECT_EQ(bytes->values[0], (std::vector<std::uint8_t>{0xe3, 0x81, 0x82, ' ', '-'}));

    // In URL-encoded forms a plus stands for a space, so a value holding both comes back intact
    // only when each is escaped properly.
    auto posted = finish(ObservableWebRequest::Post(url("/form"), {{"param", "x y+z"}}));
    EXPECT_EQ(posted->values, (std::vector<std::string>{"x y+z"}));
    auto postedBytes =
        finish(ObservableWebRequest::PostAndGetBytes(url("/form"), {{"param", "q"}}));
    EXPECT_EQ(postedBytes->values, (std::vector<std::vector<std::uint8_t>>{{'q'}}));

    // The request is handed over while it can still be read.
    long status = 0;
    auto got = std::make_shared<bool>(false);
    // Fetch disposes the request once its routine ends, so the status is read inside the callback,
    // while delivery is still going on.
    ObservableWebRequest::PostRequest(url("/form"), {{"param", "r"}})
        .subscribe([&status, got](const ObservableWebRequest::Request& r) {
            status = r->responseCode();
            *got = true;
        });
    runUntil([&] { return *got; });
    EXPECT_EQ(status, 200);
    auto request = finish(ObservableWebRequest::GetRequest(url("/text"), {{"X-A", "2"}}));
    ASSERT_EQ(request->values.size(), 1u);
    // The run has ended and disposed the request by now, yet the downloaded text must still be
    // readable through it.
    EXPECT_EQ(request->values[0]->downloadHandler()->text(), "\xe3\x81\x82 2");
}

TEST_F(ObservableWebRequestTest, ProgressIsReportedAndEndsAtOne) {
    std::vector<float> seen;
    auto got = finish(
        ObservableWebRequest::Get(url("/text"), {}, [&seen](float p) { seen.push_back(p); }));
    ASSERT_TRUE(got->completed);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1.0f);
    for (float p : seen)
        EXPECT_TRUE(p >= 0 && p <= 1) << p;

    // The receiver's exception leaves FetchBase, is caught in Fetch and goes to onError. The
    // delivery action is skipped on that path, which is why no value may arrive.
    auto failing = finish(ObservableWebRequest::Get(
        url("/text"), {}, [](float) { throw std::runtime_error("receiver broke"); }));
    ASSERT_TRUE(failing->error);
    EXPECT_TRUE(failing->values.empty());
    EXPECT_TRUE(platform::rx::testing::IsError<std::runtime_error>(failing->error));
}

// However long the body of a failed answer, the error text quotes only its start and says how
// long it was; only its start is kept.
TEST_F(ObservableWebRequestTest, AFailuresTextQuotesALongBodyByItsStartOnly) {
    auto busy = finish(ObservableWebRequest::Get(url("/busy-at-length")));
    const auto e = failure(*busy);
    EXPECT_EQ(std::string(e.what()), "HTTP/1.1 503 Service Unavailable " + std::string(300, 'x') +
                                         "... (5242880 bytes in all)");
    EXPECT_EQ(e.Text()->size(), platform::net::WebRequest::ErrorBodyHeadBytes);
}

TEST_F(ObservableWebRequestTest, FailuresCarryWhatTheRequestReported) {
    auto busy = finish(ObservableWebRequest::Get(url("/busy")));
    ASSERT_TRUE(busy->error);
    EXPECT_TRUE(busy->values.empty());
    const auto e = failure(*busy);
    EXPECT_EQ(e.RawErrorMessage(), "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(e.HasResponse());
    // The enum has no named values, so codes are compared through a cast.
    EXPECT_EQ(e.StatusCode(), static_cast<HttpStatusCode>(503));
    EXPECT_EQ(e.Text(), "busy");
    EXPECT_EQ(e.ToString(), "HTTP/1.1 503 Service Unavailable busy");
    // The what() text is stored by the constructor, while ToString builds its result on each call;
    // both must agree.
    EXPECT_EQ(std::string(e.what()), e.ToString());
    EXPECT_EQ(e.ResponseHeaders().at("Content-Type"), "text/plain");
    EXPECT_EQ(e.Request()->responseCode(), 503);

    auto empty = finish(ObservableWebRequest::Get(url("/empty404")));
    EXPECT_EQ(failure(*empty).ToString(), "HTTP/1.1 404 Not Found");  // no body, no space

    // A server is started and destroyed just to obtain a port where nothing listens any more, so
    // that the connection fails without an HTTP answer.
    int port;
    {
        TestServer gone;
        gone.start();
        port = gone.port();
    }
    auto refused =
        finish(ObservableWebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/"));
    const auto r = failure(*refused);
    EXPECT_FALSE(r.HasResponse());
    // Without an answer the code stays 0, the enum's default value, and with no body ToString adds
    // nothing to the raw message.
    EXPECT_EQ(r.StatusCode(), HttpStatusCode{});
    EXPECT_EQ(r.ToString(), r.RawErrorMessage());
    EXPECT_NE(r.RawErrorMessage(), "");
}

TEST_F(ObservableWebRequestTest, BundlesComeFromTheCacheOnceDownloaded) {
    // 32 hex digits make the 128 bits of the hash.
    const auto hash = *platform::net::Hash128::parse("0000000000000000000000000000abcd");
    auto first =
        finish(ObservableWebRequest::LoadFromCacheOrDownload(url("/dir/b1.asset?crc=1"), hash, 0));
    ASSERT_TRUE(first->completed);
    ASSERT_TRUE(first->values.at(0));
    EXPECT_EQ(first->values[0]->loadAsset("Banner")->text(), "b");
    auto second =
        finish(ObservableWebRequest::LoadFromCacheOrDownload(url("/dir/b1.asset?crc=1"), hash, 0));
    ASSERT_TRUE(second->completed);
    EXPECT_TRUE(second->values.at(0)->contains("Banner"));
    // Two loads under the same hash, one request at the server: the second came from the cache.
    // The count is looked up by path, without the query.
    EXPECT_EQ(server.requestCount("/dir/b1.asset"), 1);

    // The unsigned 7 selects the overload that takes a version number instead of a hash.
    auto missing =
        finish(ObservableWebRequest::LoadFromCacheOrDownload(url("/dir/none.asset"), 7u, 0));
    const auto e = failure(*missing);
    EXPECT_FALSE(e.Text().has_value());  // the bundle handler offers no text
    EXPECT_EQ(e.ToString(), e.RawErrorMessage());
    EXPECT_EQ(e.StatusCode(), static_cast<HttpStatusCode>(404));
}

TEST_F(ObservableWebRequestTest, DisposingBeforeTheEndDeliversNothing) {
    platform::rx::Disposable subscription;
    auto got = receive(ObservableWebRequest::Get(url("/hold"), {}, [](float) {}), &subscription);
    // Waits until the server holds the request, so that disposal hits a transfer under way and not
    // one still to be sent.
    runUntil([&] { return server.heldCount() == 1; });
    ASSERT_EQ(server.heldCount(), 1);
    subscription.dispose();
    // The answer is let go only after disposal, and the extra frames give a late delivery the
    // chance to show up.
    server.release();
    platform::testing::pumpFrames(engine, 100);
    EXPECT_TRUE(got->values.empty());
    EXPECT_FALSE(got->error);
    EXPECT_FALSE(got->completed);
}

TEST_F(ObservableWebRequestTest, AGivenRequestServesOneRunOnly) {
    auto request = platform::net::WebRequest::get(url("/text"));
    auto stream = ObservableWebRequest::ToObservable(request);
    auto first = finish(stream);
    EXPECT_EQ(first->values, (std::vector<std::string>{"\xe3\x81\x82 -"}));
    EXPECT_TRUE(request->disposed());  // released by its run
    // Subscribing again reuses the same request, already disposed by the first run, so the stream
    // fails with a logic error instead of sending it twice.
    auto again = finish(stream);
    ASSERT_TRUE(again->error);
    EXPECT_TRUE(platform::rx::testing::IsError<std::logic_error>(again->error));

    auto bytes = finish(
        ObservableWebRequest::ToBytesObservable(platform::net::WebRequest::get(url("/text"))));
    EXPECT_EQ(bytes->values.at(0).size(), 5u);
    auto itself = finish(
        ObservableWebRequest::ToRequestObservable(platform::net::WebRequest::get(url("/text"))));
    EXPECT_EQ(itself->values.at(0)->responseCode(), 200);
}

}  // namespace
}  // namespace Pallix
