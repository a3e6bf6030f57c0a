// The console's routes over real HTTP against a real server on both stores: sign-in and its
// cookie, the guard (session, CSRF token, role), the session's expiry on the server's clock,
// the limit on sign-in attempts, and what support actions do to the player's next call.

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/admin_token.h"
#include "server/console/call_history.h"
#include "server/console/console_store.h"
#include "server/console/operator_command.h"
#include "server/console/operator_name.h"
#include "server/console/sign_in_limiter.h"
#include "server/game_server.h"
#include "server/test_client.h"
#include "server/test_dir.h"
#include "server/test_server_fixture.h"
#include "server/test_stores.h"
#include "toolkit/cryptography/cipher.h"

namespace pallix::server {
namespace {

using platform::json::Object;
using platform::json::Value;

// Shared by the operators made here, and searched for in the operator list and the server's log to
// show that it does not turn up there.
const std::string kPassword = "correct horse battery";

// What a test sees of one HTTP answer. A status of 0 means that no answer came at all, and `body`
// stays empty unless the answer was a JSON object.
struct Reply {
    int status = 0;
    Object body;
    httplib::Headers headers;
};

// An operator's browser: keeps the session cookie and the CSRF token it was given.
class Operator {
  public:
    explicit Operator(int port) : http_("127.0.0.1", port) {}

    Reply get(const std::string& path) { return read(http_.Get(path, headers(false))); }

    // Pass false for withCsrf where no token exists yet, as at sign-in, or to check that a change
    // without the header is refused.
    Reply post(const std::string& path, const Object& body, bool withCsrf = true) {
        return read(
            http_.Post(path, headers(withCsrf), platform::json::write(body), "application/json"));
    }

    Reply signIn(const std::string& name, const std::string& password) {
        return post("/console/api/sign-in", Object{{"Name", name}, {"Password", password}}, false);
    }

    // Both are replaced by read() whenever a reply carries new ones, so each call goes out with
    // the latest session. They are public because tests look at them directly.
    std::string cookie;
    std::string csrf;

  private:
    httplib::Headers headers(bool withCsrf) const {
        httplib::Headers h;
        // Without a cookie the header is left out altogether, which is how a signed-out browser
        // calls.
        if (!cookie.empty()) h.emplace("Cookie", "pallix_console=" + cookie);
        if (withCsrf) h.emplace("X-CSRF-Token", csrf);
        return h;
    }

    // Turns the library's result into a Reply and, on the way, takes over any session cookie or
    // CSRF token in it; every get and post passes through here, so signing in needs no further
    // step.
    Reply read(const httplib::Result& result) {
        Reply r;
        if (!result) return r;
        r.status = result->status;
        r.headers = result->headers;
        // A reply that is not JSON leaves the body empty instead of failing the test, so the
        // status can still be checked.
        try {
            const Value v = platform::json::parse(result->body);
            if (v.isObject()) r.body = v.asObject();
        } catch (const std::exception&) {
        }
        const std::string set = result->get_header_value("Set-Cookie");
        // The prefix "pallix_console=" is 15 characters long. For "pallix_console=abc; HttpOnly"
        // the semicolon is at 18, so 18 - 15 = 3 characters are taken from position 15: "abc".
        if (set.rfind("pallix_console=", 0) == 0) cookie = set.substr(15, set.find(';') - 15);
        if (const Value* token = r.body.find("Csrf")) csrf = token->asString();
        return r;
    }

    httplib::Client http_;
};

// Gives an empty string when the member is missing or is not a string, so an expectation on it
// fails with a readable message instead of following a null pointer.
std::string text(const Reply& r, std::string_view key) {
    const Value* v = r.body.find(key);
    return v && v->isString() ? v->asString() : "";
}

// Each test starts with a running server and `admin_` already signed in as "ada", the first
// operator.
class ConsoleRoutesTest : public testing::ServerFixture {
  protected:
    void SetUp() override {
        // The session length is fixed at 600 seconds because tests count on it, in the cookie's
        // Max-Age and in the steps by which the clock is advanced.
        start("{}", [](ServerOptions& options) { options.console.sessionSeconds = 600; });
        admin_ = std::make_unique<Operator>(server_->adminPort());
        // The admin token from the server's directory makes the first operator. The reply also
        // starts a session, which read() keeps, so `admin_` needs no separate sign-in. Without
        // this operator the other tests could do nothing, hence the ASSERT.
        const Reply first = admin_->post(
            "/console/api/first-operator",
            Object{
                {"Token", readAdminToken(dir_.path())}, {"Name", "ada"}, {"Password", kPassword}},
            false);
        ASSERT_EQ(first.status, 200);
    }

    // Another operator of `role`, signed in.
    Operator signedIn(const std::string& name, const std::string& role) {
        // Only an admin may add operators, so `admin_` does it; the new operator then signs in
        // through a client of its own, with its own cookie and token.
        const Reply added =
            admin_->post("/console/api/operators",
                         Object{{"Name", name}, {"Role", role}, {"Password", kPassword}});
        EXPECT_EQ(added.status, 200) << text(added, "Error");
        Operator op(server_->adminPort());
        EXPECT_EQ(op.signIn(name, kPassword).status, 200);
        return op;
    }

    // A new player's session id and number.
    std::pair<std::string, std::int64_t> newPlayer(TestClient& c) {
        // The empty platform id logs in a player who is not tied to a platform account. The number
        // arrives as a string in the reply, so it is converted here for use in the console's
        // paths.
        const TestReply r = c.call(
            "Login",
            Object{{"SystemInfo", Object{}}, {"SocialPlatformId", ""}, {"SocialPlatformType", 1}});
        const Object& result = r.inner->find("Result")->asObject();
        return {r.inner->find("SessionId")->asString(),
                std::stoll(result.find("User")->asObject().find("Id")->asString())};
    }

    // The game's own result code inside the reply, not the HTTP status: in these tests 0 is
    // success and 9 is the answer to a locked player.
    static int code(const TestReply& r) {
        return static_cast<int>(r.inner->find("ResultCode")->asInteger());
    }

    // The game call names a thame by the MD5 of its storage name, so 2 is sent as the hash of
    // "Thame_02". The fixed zero in the name limits this helper to single digits.
    TestReply draw(TestClient& c, const std::string& session, int thame = 1) {
        return c.call("Draw",
                      Object{{"Thame", Corvane::Runtime::Cryptography::Cipher::md5(
                                           "Thame_0" + std::to_string(thame))},
                             {"DrawType", 1}},
                      session);
    }

    std::unique_ptr<Operator> admin_;
};

// Runs every test of the fixture once for each kind of store, so a difference in behaviour between
// the stores shows up as a failure of one instance.
INSTANTIATE_TEST_SUITE_P(Stores, ConsoleRoutesTest, testing::kStores, testing::storeName);

TEST_P(ConsoleRoutesTest, SignsInWithASafeCookieBehindAStrictPolicy) {
    Operator op(server_->adminPort());
    // The failed attempt comes first, while this operator has no cookie, so an empty cookie
    // afterwards proves that a refusal hands out no session.
    const Reply wrong = op.signIn("ada", "not the password");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_TRUE(op.cookie.empty());
    const Reply right = op.signIn("ada", kPassword);
    ASSERT_EQ(right.status, 200);
    EXPECT_EQ(text(right, "Role"), "admin");
    const std::string cookie = right.headers.find("Set-Cookie")->second;
    // Max-Age=600 follows from the sessionSeconds set in SetUp; the two have to change together.
    for (const char* part :
         {"HttpOnly", "Secure", "SameSite=Strict", "Path=/console", "Max-Age=600"})
        EXPECT_NE(cookie.find(part), std::string::npos) << cookie;
    EXPECT_EQ(text(op.get("/console/api/me"), "Operator"), "ada");

    httplib::Client page("127.0.0.1", server_->adminPort());
    const auto index = page.Get("/console/");
    ASSERT_TRUE(index);
    // The policy has to allow scripts from the console's own origin and must not contain
    // "unsafe-inline", under which injected inline script could run.
    const std::string policy = index->get_header_value("Content-Security-Policy");
    EXPECT_NE(policy.find("script-src 'self'"), std::string::npos);
    EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos);
    EXPECT_EQ(index->body.find("<script>"), std::string::npos);  // no inline script to allow
    EXPECT_EQ(index->get_header_value("X-Frame-Options"), "DENY");

    // Once an operator exists the admin token makes no more.
    const Reply again = op.post(
        "/console/api/first-operator",
        Object{{"Token", readAdminToken(dir_.path())}, {"Name", "eve"}, {"Password", kPassword}},
        false);
    EXPECT_EQ(again.status, 409);
}

TEST_P(ConsoleRoutesTest, TheServerRefusesWhatTheRoleOrTheTokenDoesNotAllow) {
    TestClient c = client();
    const auto [session, player] = newPlayer(c);
    Operator reader = signedIn("rita", "read-only");
    Operator support = signedIn("sam", "support");
    const std::string p = "/console/api/players/" + std::to_string(player);
    const Object grant{{"Coins", 10}, {"Reason", "fault"}, {"RequestKey", "0123456789abcdef01"}};
    const Object rules{{"Overrides", Object{{"BonusChance", 1}}}, {"Reason", "event"}};
    // One row per refusal. The rows with 403 stop at the guard, for the operator's role or the
    // absent CSRF token; the rows with 400 come from an operator whose role is sufficient and fail
    // on the form itself: no request key, a line break in the reason, or coins sent as text.
    const struct {
        Operator* who;
        std::string path;
        Object body;
        bool csrf;
        int status;
    } cases[] = {
        {&reader, p + "/grant", grant, true, 403},
        {&reader, p + "/lock", Object{{"Reason", "x"}, {"RequestKey", "0123456789abcdef02"}}, true,
         403},
        {&support, "/console/api/rules/Thame_01", rules, true, 403},
        {&support, "/console/api/switches",
         Object{{"Maintenance", true}, {"Supported", "1.2.4.0"}, {"Reason", "x"}}, true, 403},
        {&support, "/console/api/operators",
         Object{{"Name", "mal"}, {"Role", "admin"}, {"Password", kPassword}}, true, 403},
        {admin_.get(), p + "/grant", grant, false, 403},  // no CSRF token
        {&support, p + "/grant", Object{{"Coins", 10}, {"Reason", "no key"}}, true, 400},
        {&support, p + "/grant",
         Object{{"Coins", 10}, {"Reason", "line\nbreak"}, {"RequestKey", "0123456789abcdef03"}},
         true, 400},
        {&support, p + "/grant",
         Object{{"Coins", "10"}, {"Reason", "text"}, {"RequestKey", "0123456789abcdef04"}}, true,
         400},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.who->post(k.path, k.body, k.csrf).status, k.status) << k.path;
    }
    EXPECT_EQ(reader.get(p).status, 200);  // looking is every role's
    // None of the refused changes happened.
    const Reply audit = admin_->get("/console/api/audit?target=player:" + std::to_string(player));
    // An empty audit list shows that refused requests leave no entry for the player either.
    EXPECT_TRUE(audit.body.find("Audit")->asArray().empty());
    // The draw succeeds, so the lock that the read-only operator tried did not take hold.
    EXPECT_EQ(code(draw(c, session)), 0);

    // Signed out: nothing at all.
    Operator stranger(server_->adminPort());
    // Without a session the answer is 401, not the 403 given to a signed-in operator who lacks the
    // role.
    EXPECT_EQ(stranger.get(p).status, 401);
    EXPECT_EQ(stranger.post(p + "/grant", grant).status, 401);
}

TEST_P(ConsoleRoutesTest, TheCommandLineMakesOperatorsInTheStore) {
    const StoreChoice store = parseStore(store_.spec(), dir_.path());
    // Runs one operator command against the server's own store, with `input` standing in for what
    // is typed, such as the password line. It returns the exit status and both output streams
    // joined, so a leak into either would be found.
    auto run = [&](const std::vector<std::string>& command, const std::string& input = "") {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = runOperatorCommand(store, command, in, out, err);
        return std::make_pair(status, out.str() + err.str());
    };
    // The status tells the failures apart: 1 when the command is well formed but refused, as for a
    // taken name or too short a password, and 2 when an argument itself is unfit, as for an
    // unknown role or the name "Lou Reed".
    EXPECT_EQ(run({"operator", "add", "kim", "support"}, kPassword + "\n").first, 0);
    EXPECT_EQ(run({"operator", "add", "kim", "admin"}, kPassword + "\n").first, 1);  // taken
    EXPECT_EQ(run({"operator", "add", "lou", "support"}, "short\n").first, 1);
    EXPECT_EQ(run({"operator", "add", "lou", "owner"}, kPassword + "\n").first, 2);
    EXPECT_EQ(run({"operator", "add", "Lou Reed", "support"}, kPassword + "\n").first, 2);
    const auto listed = run({"operator", "list"});
    EXPECT_NE(listed.second.find("kim support"), std::string::npos) << listed.second;
    EXPECT_EQ(listed.second.find(kPassword), std::string::npos);

    Operator kim(server_->adminPort());
    // The running server accepts an operator added from the command line without a restart,
    // because both work on the same store.
    const Reply signedIn = kim.signIn("kim", kPassword);
    ASSERT_EQ(signedIn.status, 200);
    EXPECT_EQ(text(signedIn, "Role"), "support");
    EXPECT_EQ(run({"operator", "remove", "kim"}).first, 0);
    EXPECT_EQ(kim.get("/console/api/me").status, 401);  // its session ended with it
    const Reply audit = admin_->get("/console/api/audit?target=operator:kim");
    // Two entries, the add and the removal: the second attempt to add "kim" was refused and left
    // none.
    ASSERT_EQ(audit.body.find("Audit")->asArray().size(), 2u);
    EXPECT_EQ(audit.body.find("Audit")->asArray()[0].asObject().find("Operator")->asString(),
              commandLineOperator());
    EXPECT_EQ(commandLineOperator().rfind("cli:", 0), 0u);
}

// With 600 seconds set, a call at 599 still passes and one at 600 does not. The call at 599 also
// shows that using a session does not prolong it, or the later calls would still succeed.
TEST_P(ConsoleRoutesTest, ASessionEndsAtItsExpiryOnTheServersClock) {
    EXPECT_EQ(admin_->get("/console/api/overview").status, 200);
    clock_.advanceSeconds(599);
    EXPECT_EQ(admin_->get("/console/api/overview").status, 200);
    clock_.advanceSeconds(1);
    EXPECT_EQ(admin_->get("/console/api/overview").status, 401);
    EXPECT_EQ(admin_->post("/console/api/sign-out", Object{}).status, 401);
}

TEST_P(ConsoleRoutesTest, FailedSignInsAreLimitedByNameAndAddress) {
    Operator op(server_->adminPort());
    // Uses up exactly the allowed failures; each of them is still answered as a wrong password,
    // and the limit bites from the next attempt on, even with the right one.
    for (int i = 0; i < SignInLimiter::kFailures; ++i)
        EXPECT_EQ(op.signIn("ada", "guess " + std::to_string(i)).status, 401);
    // Right or wrong, the next tries wait.
    EXPECT_EQ(op.signIn("ada", kPassword).status, 429);
    EXPECT_EQ(op.signIn("nobody", "guess").status, 429);  // the same address
    // The limiter goes by the server's clock, so moving it on by one full window frees the name
    // and the address without any real waiting.
    clock_.advanceSeconds(SignInLimiter::kWindowSeconds);
    EXPECT_EQ(op.signIn("ada", kPassword).status, 200);
}

TEST_P(ConsoleRoutesTest, TheOverviewAddsUpTheCallsOfEveryLiveHost) {
    const auto storage = store_.open();
    const std::int64_t now = clock_.nowUnixSeconds();
    // Builds the history a host would report: a reading of zero one step before `now`, then
    // `draws` and `errors` at `now`. With 6 and 1 the overview shows 6 calls and 1 error for that
    // host.
    const auto history = [now](std::int64_t draws, std::int64_t errors) {
        CallHistory h;
        h.record({{"Draw", 0, 0}}, now - CallHistory::kStepSeconds);
        h.record({{"Draw", draws, errors}}, now);
        return h.json(now);
    };
    ConsoleStore& console = storage->console();
    // Two hosts were last heard from 2 and 1 seconds ago and count as live. The third has been
    // quiet for 30 seconds, and its large numbers would be plain to see if they were wrongly added
    // in.
    console.beat({"a/1", now - 100, now - 2, history(6, 1)}, now - 60);
    console.beat({"b/2", now - 100, now - 1, history(4, 1)}, now - 60);
    console.beat({"c/3", now - 100, now - 30, history(50, 50)}, now - 60);  // silent
    clock_.advanceSeconds(CallHistory::kStepSeconds);  // the step of those calls has ended

    const Reply overview = admin_->get("/console/api/overview");
    ASSERT_EQ(overview.status, 200);
    const Object& draw = overview.body.find("Calls")
                             ->asObject()
                             .find("Endpoints")
                             ->asObject()
                             .find("Draw")
                             ->asObject();
    // The last step adds up the live hosts alone: 6 + 4 = 10 calls and 1 + 1 = 2 errors. The 50
    // and 50 of the silent host are left out, and this server has served no draw of its own.
    EXPECT_EQ(draw.find("Calls")->asArray().back().asInteger(), 10);
    EXPECT_EQ(draw.find("Errors")->asArray().back().asInteger(), 2);
    std::map<std::string, Object> hosts;
    for (const Value& h : overview.body.find("Hosts")->asArray())
        hosts[h.asObject().find("Host")->asString()] = h.asObject();
    EXPECT_EQ(hosts.size(), 4u);  // this server's own and the three above
    EXPECT_TRUE(hosts["a/1"].find("Up")->asBool());
    EXPECT_EQ(hosts["a/1"].find("CallsLastMinute")->asInteger(), 6);
    EXPECT_EQ(hosts["a/1"].find("ErrorsLastMinute")->asInteger(), 1);
    EXPECT_EQ(hosts["b/2"].find("CallsLastMinute")->asInteger(), 4);
    EXPECT_FALSE(hosts["c/3"].find("Up")->asBool());
    // For a silent host the member is absent rather than 0, so a reader must check for it before
    // using it.
    EXPECT_EQ(hosts["c/3"].find("CallsLastMinute"), nullptr);
}

TEST_P(ConsoleRoutesTest, GrantsLocksAndRulesReachThePlayersNextCall) {
    TestClient c = client();
    const auto [session, player] = newPlayer(c);
    const std::string p = "/console/api/players/" + std::to_string(player);
    // The same form is posted twice below with one request key; the second reply must say Repeated
    // and add no coins.
    const Object grant{{"Coins", 40}, {"Reason", "fault"}, {"RequestKey", "aaaaaaaaaaaaaaaa01"}};
    EXPECT_EQ(admin_->post(p + "/grant", grant).status, 200);
    EXPECT_EQ(admin_->post(p + "/grant", grant).body.find("Repeated")->asBool(), true);
    const Reply record = admin_->get(p);
    // The new player's 30 coins plus 40 granted once make 70; a grant carried out twice would show
    // 110.
    EXPECT_EQ(record.body.find("Player")->asObject().find("Coins")->asInteger(), 70);
    // Asks for one coin more than the 70 there are. The take-back is refused as a whole rather
    // than cut down to what is left, and the draw logged below still starts from 70.
    const Reply tooMuch = admin_->post(
        p + "/grant",
        Object{{"Coins", -71}, {"Reason", "back"}, {"RequestKey", "aaaaaaaaaaaaaaaa02"}});
    EXPECT_EQ(tooMuch.status, 409);

    EXPECT_EQ(
        admin_->post(p + "/lock", Object{{"Reason", "cheat"}, {"RequestKey", "aaaaaaaaaaaaaaaa03"}})
            .status,
        200);
    // The lock works on the session the player already holds: Draw, Launch and Login with it all
    // answer 9, with no new session needed for the lock to be noticed.
    EXPECT_EQ(code(draw(c, session)), 9);
    EXPECT_EQ(
        code(c.call("Launch", Object{{"EngineVersion", "x"}, {"SystemInfo", Object{}}}, session)),
        9);
    EXPECT_EQ(
        code(c.call(
            "Login",
            Object{{"SystemInfo", Object{}}, {"SocialPlatformId", ""}, {"SocialPlatformType", 1}},
            session)),
        9);
    EXPECT_EQ(admin_
                  ->post(p + "/unlock",
                         Object{{"Reason", "appeal"}, {"RequestKey", "aaaaaaaaaaaaaaaa04"}})
                  .status,
              200);

    // A rule the server would not start with is refused; a good one holds from the next draw.
    const Reply bad =
        admin_->post("/console/api/rules/Thame_02",
                     Object{{"Overrides", Object{{"SecretChance", 1.5}}}, {"Reason", "try"}});
    EXPECT_EQ(bad.status, 400);
    EXPECT_NE(text(bad, "Error").find("chances must lie in 0...1"), std::string::npos);
    // MaxCoin is refused as an override for a single thame, even though the value itself is an
    // ordinary number.
    EXPECT_EQ(admin_
                  ->post("/console/api/rules/Thame_02",
                         Object{{"Overrides", Object{{"MaxCoin", 99}}}, {"Reason", "try"}})
                  .status,
              400);
    // Chances of 1 leave nothing to luck, so the number of cards in the next draw can be checked
    // exactly.
    ASSERT_EQ(admin_
                  ->post("/console/api/rules/Thame_02",
                         Object{{"Overrides", Object{{"BonusChance", 1}, {"SecondBonusChance", 1}}},
                                {"Reason", "bonus week"}})
                  .status,
              200);
    const TestReply bonus = draw(c, session, 2);
    ASSERT_EQ(code(bonus), 0);
    EXPECT_EQ(bonus.inner->find("Result")->asObject().find("DrawCard")->asArray().size(), 12u);

    const Reply after = admin_->get(p);
    const auto& draws = after.body.find("Draws")->asArray();
    // Just one draw is on record: the one refused while the player was locked was not logged.
    ASSERT_EQ(draws.size(), 1u);
    const Object& logged = draws[0].asObject();
    EXPECT_EQ(logged.find("Thame")->asString(), "Thame_02");
    // The draw cost 10 coins, from 70 to 60, and the 12 logged cards match the number the player
    // was sent.
    EXPECT_EQ(logged.find("CoinBefore")->asInteger(), 70);
    EXPECT_EQ(logged.find("CoinAfter")->asInteger(), 60);
    EXPECT_EQ(logged.find("Cards")->asArray().size(), 12u);
    // The repeated grant and the refused take-back add no entries, or there would be more than
    // three.
    EXPECT_EQ(after.body.find("Audit")->asArray().size(), 3u);  // grant, lock, unlock

    // Nothing secret reached the log.
    const std::string lines = log();
    // Reads the log last, after everything above had its chance to write to it. Searching for an
    // empty string would succeed at once, so the check also fails if a cookie or token was not
    // set.
    for (const std::string& secret :
         {kPassword, admin_->cookie, admin_->csrf, readAdminToken(dir_.path()), session}) {
        EXPECT_EQ(lines.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace pallix::server
