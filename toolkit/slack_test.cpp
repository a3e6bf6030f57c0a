/*
 * Runs Slack::post against a local HTTPS server, with an engine to drive the per-frame check of
 * the request. SetUp aims the static BaseUrl at the server and TearDown puts the public one back.
 * One test checks the form that arrived and the answer handed back, the other that an unknown path
 * ends in an error.
 */
#include "toolkit/slack.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/net/test_server.h"
#include "platform/rx/testing/stream_on_engine.h"
#include "toolkit/network/web_request_stream.h"

namespace Corvane::Runtime {
namespace {

using platform::net::testing::ServedRequest;
using platform::net::testing::ServedResponse;

class SlackTest : public ::testing::Test {
  protected:
    platform::net::testing::TrustedHttpsServer server;  // outlives the engine
    platform::RealClock clock;
    platform::Engine engine{clock};

    void SetUp() override {
        server.route("POST", "/api/chat.postMessage",
                     [](const ServedRequest& r, ServedResponse& res) {
                         res.contentType = "application/json";
                         // Counting first keeps at() from throwing on a missing token; a wrong
                         // token shows up as a different answer in the test's comparison.
                         res.body = r.params.count("token") && r.params.at("token") == "xoxb-local"
                                        ? R"({"ok":true})"
                                        : R"({"ok":false,"error":"invalid_auth"})";
                     });
        server.start();
        Slack::BaseUrl = server.baseUrl() + "/api/";
    }
    // BaseUrl is shared by the whole program, so a later test would otherwise aim at a server that
    // is gone.
    void TearDown() override { Slack::BaseUrl = Slack::kPublicBaseUrl; }

    platform::rx::testing::Received<std::string> run(
        const platform::rx::Observable<std::string>& stream) {
        return *platform::rx::testing::receiveToEnd(engine, stream);
    }
};

TEST_F(SlackTest, PostsTheFourFormFieldsInOrderAndHandsBackTheAnswer) {
    auto stream = Slack::post("xoxb-local", "#builds", "build 12 & done: \xe5\xae\x8c\xe4\xba\x86");
    for (int i = 0; i < 3; ++i)
        engine.tick();
    EXPECT_TRUE(server.requests().empty());  // nothing before subscription

    auto got = run(stream);
    ASSERT_FALSE(got.error);
    EXPECT_TRUE(got.completed);
    EXPECT_EQ(got.values, (std::vector<std::string>{R"({"ok":true})"}));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.params.at("token"), "xoxb-local");
    EXPECT_EQ(r.params.at("channel"), "#builds");
    // The "&" inside the text arrives as data, which shows that it was escaped and did not start a
    // new field.
    EXPECT_EQ(r.params.at("text"), "build 12 & done: \xe5\xae\x8c\xe4\xba\x86");
    EXPECT_EQ(r.params.at("link_names"), "1");
    EXPECT_EQ(r.body.find("token="), 0u);
    // With token at position 0 and the 13 characters of "&link_names=1" at the end, this fixes the
    // order of all four fields.
    EXPECT_LT(r.body.find("&channel="), r.body.find("&text="));
    EXPECT_EQ(r.body.substr(r.body.size() - 13), "&link_names=1");
    EXPECT_EQ(r.headers.at("content-type"), "application/x-www-form-urlencoded");
}

TEST_F(SlackTest, AFailedRequestEndsTheStreamWithItsError) {
    // No route is set for this path, so the server answers 404.
    Slack::BaseUrl = server.baseUrl() + "/nowhere/";
    auto got = run(Slack::post("xoxb-local", "#builds", "x"));
    EXPECT_TRUE(got.values.empty());
    ASSERT_TRUE(got.error);
    try {
        // An exception of another type is not caught here and fails the test.
        std::rethrow_exception(got.error);
    } catch (const Network::WebRequestException& e) {
        EXPECT_EQ(e.StatusCode(), 404);
    }
}

}  // namespace
}  // namespace Corvane::Runtime
