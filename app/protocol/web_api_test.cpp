/*
 * Runs WebAPI calls against an HTTP server inside the test program and checks both what the
 * subscriber receives and which requests arrived. A test first sets the reply with respond() or
 * hold(), then subscribes, then pumps engine frames until the stream ends. The route handlers run
 * apart from the test's own thread, so the reply settings they share are guarded by one mutex.
 * Game time moves only through frame(), which lets the timeout be tested without waiting a real
 * minute.
 */
#include "app/protocol/web_api.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/content/bundle_names.h"
#include "app/core/game_config.h"
#include "app/core/game_environment.h"
#include "app/state/gv.h"
#include "app/ui/ui_test_fixture.h"
#include "platform/engine/application.h"
#include "platform/engine/testing/pump.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/net/test_server.h"
#include "platform/rx/testing/stream_on_engine.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/network/test_shared_cipher.h"

namespace Pallix {
namespace {

using platform::net::testing::ServedRequest;
using platform::net::testing::ServedResponse;
using platform::net::testing::TestServer;
using platform::rx::testing::Received;

// `result` is pasted in as raw JSON, so it must be a complete value such as "{}". Code 0 lets the
// result be read; the tests pass other codes to provoke errors.
std::string answer(int resultCode, const std::string& result) {
    return R"({"Param": {"Version": "1.2.4.0", "Supported": "1.2.0.0", "ResultCode": )" +
           std::to_string(resultCode) +
           R"(, "ServerTime": "2030-04-01T09:30:00", "SessionId": "s-1", "Result": )" + result +
           "}}";
}

// The game server: answers every endpoint with `body`, after `failures` answers of HTTP 503,
// or keeps the caller waiting while `holding`. A base of the fixture so that it outlives the
// engine (and the engine's kept connections).
class GameServer {
  protected:
    GameServer() {
        for (const char* path : {"/api/Launch", "/api/Login", "/api/Draw"})
            server.route("POST", path, [this](const ServedRequest&, ServedResponse& res) {
                std::unique_lock lock(mutex);
                // The arrival is counted before the wait, so a test can see that its request has
                // reached the server. Waiting gives up the mutex, which lets heldCount() and
                // release() in meanwhile.
                if (holding) {
                    ++held;
                    released.wait(lock, [this] { return !holding; });
                }
                // Each 503 uses up one failure: after respond(text, 2) the first two requests fail
                // and the third gets the body.
                if (failures > 0) {
                    --failures;
                    res.status = 503;
                    res.body = "busy";
                    return;
                }
                res.body = body;
                res.contentType = "application/json";
            });
        server.start();
    }
    // A held handler has no time limit of its own and returns only after a release.
    ~GameServer() { release(); }
    void release() {
        {
            // The flag changes under the mutex, so a handler that has just tested it but is not
            // yet asleep cannot miss the notification.
            std::lock_guard lock(mutex);
            holding = false;
        }
        released.notify_all();
    }
    int heldCount() {
        std::lock_guard lock(mutex);
        return held;
    }
    void respond(std::string text, int failing = 0) {
        std::lock_guard lock(mutex);
        body = std::move(text);
        failures = failing;
    }
    void hold() {
        std::lock_guard lock(mutex);
        holding = true;
    }

    TestServer server;
    std::mutex mutex;
    std::condition_variable released;
    std::string body;
    int failures = 0;
    bool holding = false;
    int held = 0;
};

// Points the app at the local server and supplies what the notices need: a dialog, a main menu to
// go to and the player's state.
class WebApiTest : public GameServer, public testing::SharedUiTest {
  protected:
    WebApiTest() {
        // The address is global to the program, so it is kept here and put back by the destructor
        // for the tests that follow.
        savedUrl = GameConfig::Game_Server_Url;
        GameConfig::Game_Server_Url = server.baseUrl() + "/api";
        // Each scene is a single empty object, enough for a load by name to succeed.
        for (const char* name : {"Startup", "MainMenu", "ThameMenu"})
            engine.scenes().registerScene(name,
                                          [name](platform::Engine& e) { e.createObject(name); });
        state = &engine.createObject("gv").addComponent<gv>();
        engine.createObject("ErrorHandler").addComponent<ErrorHandler>();
        platform::Application::setUrlOpener([](std::string_view) {});
        frame();
    }
    ~WebApiTest() override {
        // Runs before the engine and the fixture's members are torn down, so that no request is
        // still held at that point.
        release();
        platform::Application::setUrlOpener(nullptr);
        GameConfig::Game_Server_Url = savedUrl;
    }

    template <class T>
    std::shared_ptr<Received<T>> subscribe(const platform::rx::Observable<T>& stream) {
        return platform::rx::testing::receive(stream, &subscriptions.emplace_back());
    }
    // Frames without game time passing, while the transfer runs on real time.
    template <class P>
    bool pumpUntil(P done) {
        return platform::testing::pumpUntil(engine, done);
    }
    template <class T>
    bool pumpUntilEnded(const std::shared_ptr<Received<T>>& got) {
        return pumpUntil([&] { return got->ended(); });
    }
    // A request without the parameter gives an empty string instead of being left out, so index i
    // stays the i-th request.
    std::vector<std::string> postedForms() const {
        std::vector<std::string> forms;
        for (const auto& r : server.requests())
            forms.push_back(r.params.count("param") ? r.params.at("param") : "");
        return forms;
    }

    Corvane::Runtime::Network::testing::SharedCipher cipher{
        Corvane::Runtime::Network::testing::kAesSettings};
    platform::testing::ScopedUserDir dataDir{platform::testing::UserDir::Data};
    std::string savedUrl;
    gv* state = nullptr;
    std::vector<platform::rx::Disposable> subscriptions;
};

constexpr const char* kDrawResult =
    R"({"Complete": false, "BonusChance": false, "IncludeRare": true, "IncludeSecret": false,
        "User": {"Id": 4, "Coin": 20, "MaxCoin": 50, "CoinLastUpdateDate": "2030-04-01T09:00:00"},
        "DrawCard": [{"OrderNo": 1}, {"OrderNo": 30}]})";

// Two 503 answers and one good one make three requests. The form is built once per call, before
// the retries, so all three must carry identical text.
TEST_F(WebApiTest, TransportFailuresAreTriedAgainWithTheSameForm) {
    respond(answer(0, kDrawResult), 2);
    auto got = subscribe(WebAPI::Draw("Thame_01", DrawType::Ten));
    ASSERT_TRUE(pumpUntilEnded(got));
    ASSERT_FALSE(got->error);
    ASSERT_EQ(got->values.size(), 1u);
    EXPECT_TRUE(got->completed);
    EXPECT_EQ(got->values[0].CardNums(), (std::vector<int>{0, 29}));
    EXPECT_EQ(got->values[0].Status(), "HTTP/1.1 200 OK");
    const auto forms = postedForms();
    ASSERT_EQ(forms.size(), 3u);
    // Without this check, three requests that all lacked the parameter would compare as equal.
    EXPECT_FALSE(forms[0].empty());
    EXPECT_EQ(forms[1], forms[0]);
    EXPECT_EQ(forms[2], forms[0]);

    // One key for the call's three attempts, so the server can answer a repeat of a draw it
    // committed; the next call has a key of its own.
    const auto attempts = server.requests();
    // A missing header leaves the key empty, so the length check below reports it instead of at()
    // throwing here.
    const std::string key = attempts[0].headers.count("idempotency-key")
                                ? attempts[0].headers.at("idempotency-key")
                                : std::string();
    EXPECT_EQ(key.size(), 32u) << key;
    for (const auto& attempt : attempts)
        EXPECT_EQ(attempt.headers.at("idempotency-key"), key);
    respond(answer(0, kDrawResult));
    auto next = subscribe(WebAPI::Draw("Thame_01", DrawType::Ten));
    ASSERT_TRUE(pumpUntilEnded(next));
    // Three attempts of the first call plus one of the second, which is therefore at index 3.
    ASSERT_EQ(server.requests().size(), 4u);
    EXPECT_NE(server.requests()[3].headers.at("idempotency-key"), key);
}

// Three failures use up kAttempts, so the last error is passed on and no fourth request is made.
TEST_F(WebApiTest, TheThirdTransportFailureReachesTheSubscriber) {
    respond(answer(0, kDrawResult), 3);
    auto got = subscribe(WebAPI::Draw("Thame_01", DrawType::Ten));
    ASSERT_TRUE(pumpUntilEnded(got));
    EXPECT_TRUE(got->values.empty());
    EXPECT_TRUE(platform::rx::testing::IsError<WebRequestErrorException>(got->error));
    EXPECT_EQ(server.requestCount("/api/Draw"), 3);
}

TEST_F(WebApiTest, AHeldAnswerFailsTheCallAtSixtySecondsOfGameTime) {
    hold();
    auto got = subscribe(WebAPI::LoadAssetBundleInfo("2026.1"));
    // The request must have reached the server before game time moves, or the timeout could strike
    // a call that was never held.
    ASSERT_TRUE(pumpUntil([&] { return heldCount() == 1; }));
    // 59 frames of one second and one of 0.9 make 59.9 seconds, still inside the limit; the last
    // 0.1 reaches 60.
    for (int i = 0; i < 59; ++i)
        frame(1.0);
    frame(0.9);
    EXPECT_FALSE(got->ended());
    frame(0.1);
    ASSERT_TRUE(got->error);
    EXPECT_TRUE(platform::rx::testing::IsError<platform::rx::TimeoutException>(got->error));
    EXPECT_TRUE(got->values.empty());
    // The timeout sits outside the retry, so it ends the whole call and does not start another
    // attempt.
    EXPECT_EQ(heldCount(), 1) << "a held answer is no transport failure";
}

// The code arrives in a successful HTTP answer and is read after the retry stage, so the exception
// cannot cause a second post. It is none of the three types that OnPostRequest turns into a
// notice, so the dialog stays closed.
TEST_F(WebApiTest, AFailingResultCodeReachesTheSubscriberWithoutAnotherAttempt) {
    respond(answer(13, "{}"));
    auto got = subscribe(WebAPI::Draw("Thame_01", DrawType::Ten));
    ASSERT_TRUE(pumpUntilEnded(got));
    EXPECT_TRUE(platform::rx::testing::IsError<Corvane::NotEnoughCoinException>(got->error));
    EXPECT_FALSE(box().gameObject().activeSelf());
    EXPECT_EQ(server.requestCount("/api/Draw"), 1);
}

// "AssetBundle" holds a number here, which the answer's reader rejects with a cast error. Reading
// also follows the retry stage, hence the single request.
TEST_F(WebApiTest, AMalformedAnswerIsAnErrorAndNotTriedAgain) {
    respond(answer(0, R"({"AssetBundle": 3})"));
    auto got = subscribe(WebAPI::LoadAssetBundleInfo("2026.1"));
    ASSERT_TRUE(pumpUntilEnded(got));
    EXPECT_TRUE(
        platform::rx::testing::IsError<Corvane::Extensions::InvalidCastException>(got->error));
    EXPECT_EQ(server.requestCount("/api/Launch"), 1);
}

// One result code that ends in a notice: the dialog caption expected and whether the player's
// login is dropped.
struct NoticeCase {
    int resultCode;
    const char* caption;
    bool signsOut;
};

// A readable parameter in test names and failures, instead of the bytes of a pointer.
void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << "code " << c.resultCode;
}

class WebApiNoticeTest : public WebApiTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(WebApiNoticeTest, ShowsTheNoticeAndEndsWithCompletionOnly) {
    const NoticeCase& c = GetParam();
    // Signed in beforehand, so that a dropped login shows as a change: code 10 must clear it,
    // while 5 and 6 must leave it set.
    state->IsLogin(true);
    respond(answer(c.resultCode, "{}"));
    auto got = subscribe(WebAPI::Draw("Thame_01", DrawType::Ten));
    ASSERT_TRUE(pumpUntilEnded(got));
    EXPECT_FALSE(got->error);
    EXPECT_TRUE(got->completed);
    EXPECT_TRUE(got->values.empty());
    EXPECT_TRUE(box().gameObject().activeSelf());
    EXPECT_EQ(box().Caption->text, c.caption);
    EXPECT_EQ(state->IsLogin(), !c.signsOut);
}

INSTANTIATE_TEST_SUITE_P(
    ResultCodes, WebApiNoticeTest,
    ::testing::Values(NoticeCase{5, PipelineNotices::MaintenanceCaption, false},
                      NoticeCase{6, PipelineNotices::VersionCaption, false},
                      NoticeCase{10, PipelineNotices::SessionCaption, true}),
    [](const auto& info) { return "Code" + std::to_string(info.param.resultCode); });

// The cards are sent in the order 3, 1, 2, with values derived from the theme number, so storing
// them by position in the answer would be noticed. Theme 2, for example, must show 2 copies and 20
// draws.
TEST_F(WebApiTest, TheLoginAnswerFillsTheCollectionInThemeOrder) {
    auto card = [](int thame, int copies, int draws) {
        return R"({"ThameId": ")" +
               std::string(*BundleNames::StorageName(BundleNames::ThameName(thame))) +
               R"(", "UserCardInfo": [)" + std::to_string(copies) +
               ", 0], \"DrawCount\": " + std::to_string(draws) + "}";
    };
    respond(answer(0, R"({"Information": [], "User": null, "UserCard": [)" + card(3, 3, 30) + "," +
                          card(1, 1, 10) + "," + card(2, 2, 20) +
                          R"(], "CoinTime": 300, "UsableTweet": false, "IsFirstLogin": false})"));
    auto got = subscribe(WebAPI::Login("", SocialPlatformType::PlayGamesServices));
    ASSERT_TRUE(pumpUntilEnded(got));
    ASSERT_FALSE(got->error);
    ASSERT_EQ(got->values.size(), 1u);
    for (int thame = 1; thame <= 3; ++thame) {
        // The getters below read the current theme, so it has to be selected first.
        state->CurrentThameNum(thame);
        EXPECT_EQ(state->GetCardCnt(0), thame);
        EXPECT_EQ(state->GetCurrentThameDrawCount(), thame * 10);
    }
}

}  // namespace
}  // namespace Pallix
