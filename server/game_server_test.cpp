/*
 * Runs whole calls against a started server through a test client and checks the answers, the rows
 * in the store, the log and the metrics. The suite is instantiated over a set of stores, so a test
 * must not lean on one database. A test writes its data files first, then starts the server, if
 * need be with rules as JSON text, because the server reads both while it is built. It then logs
 * in and hands the session of one answer to the next call. Coins, sessions and days follow the
 * fixture's clock, which a test moves by hand. Operator switches mostly go through the admin
 * command, which works on the store and not through the server.
 */
#include "server/game_server.h"

#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/json/writer.h"
#include "server/admin_client.h"
#include "server/admin_token.h"
#include "server/console/console_store.h"
#include "server/console/operator_name.h"
#include "server/operations.h"
#include "server/test_client.h"
#include "server/test_dir.h"
#include "server/test_server_fixture.h"
#include "server/test_stores.h"
#include "toolkit/cryptography/cipher.h"
#include "toolkit/cryptography/crypto_object_factory.h"

namespace pallix::server {
namespace {

using platform::json::Array;
using platform::json::Object;
using platform::json::Value;

// The DrawType numbers a draw sends. Other numbers, such as 3 or -1, are answered with code 3.
constexpr int kTen = 1;
constexpr int kOne = 0;
constexpr int kFreeTen = 2;

// The zero is fixed, so this holds for themes 1 to 9, enough for the default eight; 10 would give
// "Thame_010".
std::string thameId(int n) {
    return Corvane::Runtime::Cryptography::Cipher::md5("Thame_0" + std::to_string(n));
}

// Reads the inner answer without checking that there is one, so where it may be missing a test
// asserts reply.inner first.
int code(const TestReply& reply) {
    return static_cast<int>(reply.inner->find("ResultCode")->asInteger());
}

// The object belongs to the reply. Keep the reply in a variable for as long as the reference is
// used; a temporary reply lasts just to the end of the full expression.
const Object& result(const TestReply& reply) {
    return reply.inner->find("Result")->asObject();
}

// A login answers with a new session, while a draw gives back the one it was called with.
std::string session(const TestReply& reply) {
    return reply.inner->find("SessionId")->asString();
}

// This is the figure as of CoinLastUpdateDate, not the balance at this moment: after a long wait a
// login can still show 0 while the next draw finds 30 to spend from.
std::int64_t coin(const TestReply& reply) {
    return result(reply).find("User")->asObject().find("Coin")->asInteger();
}

class GameServerTest : public testing::ServerFixture {
  protected:
    // An empty session asks for a new player and an empty platform id links nothing. The default
    // version equals the default SupportedVersion, so it passes until a test raises that.
    TestReply login(TestClient& c, const std::string& sessionId = "",
                    const std::string& platformId = "", const std::string& version = "1.2.4.0") {
        return c.call("Login",
                      Object{{"SystemInfo", Object{}},
                             {"SocialPlatformId", platformId},
                             {"SocialPlatformType", 1}},
                      sessionId, version);
    }

    TestReply launch(TestClient& c) {
        return c.call("Launch", Object{{"EngineVersion", "2018.2"}, {"SystemInfo", Object{}}});
    }

    TestReply draw(TestClient& c, const std::string& sessionId, int type = kTen, int thame = 1) {
        return c.call("Draw", Object{{"Thame", thameId(thame)}, {"DrawType", type}}, sessionId);
    }

    // Runs the command in the test's own process on the same store the server uses, and returns
    // its exit code: 0 when done, 2 when the command or its value is refused.
    int admin(const std::vector<std::string>& command) {
        std::ostringstream out, err;
        return runAdminCommand(parseStore(store_.spec(), dir_.path()), command, out, err);
    }
};

// Makes one copy of each test per store, named after it.
INSTANTIATE_TEST_SUITE_P(Stores, GameServerTest, testing::kStores, testing::storeName);

TEST_P(GameServerTest, LaunchLoginAndDrawRoundTrip) {
    // Must be in place before start(), since the server loads the catalogue in its constructor.
    // The CRC is the largest unsigned 32-bit number, which a signed 32-bit integer on the way
    // would turn into -1.
    std::ofstream(dir_.path() / "catalogue.json")
        << R"({"AssetBundle":[{"Name":"BF50D5E661106D0ABE925AF3C2E6F7E7",)"
           R"("Hash":"00112233445566778899aabbccddeeff","CRC":4294967295,"Type":2}]})";
    start();
    TestClient c = client();

    const TestReply launched = launch(c);
    ASSERT_TRUE(launched.inner) << launched.status << " " << launched.body;
    EXPECT_EQ(code(launched), 0);
    for (const char* member :
         {"Version", "Supported", "ResultCode", "ServerTime", "SessionId", "Result"}) {
        EXPECT_TRUE(launched.inner->contains(member)) << member;
    }
    EXPECT_EQ(launched.inner->find("ServerTime")->asString(), "2027-01-01T00:00:00");
    const Array& bundles = result(launched).find("AssetBundle")->asArray();
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0].asObject().find("CRC")->asInteger(), 4294967295LL);
    // The catalogue file gives no UpdateDate, yet the answer must carry one as text.
    EXPECT_TRUE(bundles[0].asObject().find("UpdateDate")->isString());

    const TestReply first = login(c);
    ASSERT_TRUE(first.inner);
    ASSERT_EQ(code(first), 0);
    EXPECT_EQ(session(first).size(), 32u);
    const Object& user = result(first).find("User")->asObject();
    EXPECT_TRUE(user.find("Id")->isString());
    EXPECT_EQ(user.find("Coin")->asInteger(), 30);
    EXPECT_EQ(user.find("MaxCoin")->asInteger(), 30);
    EXPECT_EQ(user.find("CoinLastUpdateDate")->asString(), "2027-01-01T00:00:00");
    EXPECT_EQ(result(first).find("CoinTime")->asInteger(), 300);
    EXPECT_TRUE(result(first).find("IsFirstLogin")->asBool());
    const Array& thames = result(first).find("UserCard")->asArray();
    ASSERT_EQ(thames.size(), 8u);
    // The collection lists a theme by its upper-case storageName, while a draw names it by the
    // lower-case requestId.
    EXPECT_EQ(thames[0].asObject().find("ThameId")->asString(), "74C8C73B74005CB2BB1D2F78304F565D");
    EXPECT_EQ(thames[0].asObject().find("UserCardInfo")->asArray().size(), 30u);

    // Sets the time of the spend apart from the time of the login, so that the two stamps can be
    // told from each other.
    clock_.advanceSeconds(10);
    const TestReply drawn = draw(c, session(first));
    ASSERT_EQ(code(drawn), 0);
    const Array& cards = result(drawn).find("DrawCard")->asArray();
    // Ten cards, an 11th by BonusChance, and a 12th that can come only after an 11th.
    EXPECT_GE(cards.size(), 10u);
    EXPECT_LE(cards.size(), 12u);
    // In the answer this flag tells whether an extra card was drawn; it is not the odds of the
    // rules.
    EXPECT_EQ(result(drawn).find("BonusChance")->asBool(), cards.size() > 10);
    const Object& drawUser = result(drawn).find("User")->asObject();
    // The same id is text in a login's answer and a number in a draw's, so one side is converted.
    EXPECT_EQ(drawUser.find("Id")->asInteger(), std::stoll(user.find("Id")->asString()));
    // 30 coins less the default TenCost of 10.
    EXPECT_EQ(drawUser.find("Coin")->asInteger(), 20);
    // At the cap the recovery clock starts at the spend.
    EXPECT_EQ(drawUser.find("CoinLastUpdateDate")->asString(), "2027-01-01T00:00:10");

    const TestReply again = login(c, session(first));
    ASSERT_EQ(code(again), 0);
    // Signing in with a known session keeps the player but hands out a fresh session.
    EXPECT_NE(session(again), session(first));
    EXPECT_FALSE(result(again).find("IsFirstLogin")->asBool());
    EXPECT_EQ(result(again).find("User")->asObject().find("Id")->asString(),
              user.find("Id")->asString());
    const Object& theme1 = result(again).find("UserCard")->asArray()[0].asObject();
    // DrawCount counts cards, not calls: one ten-card draw adds 10 to 12.
    EXPECT_EQ(theme1.find("DrawCount")->asInteger(), static_cast<std::int64_t>(cards.size()));
    std::int64_t owned = 0;
    // UserCardInfo holds the number of copies of each card, so duplicates count and the sum must
    // equal the cards drawn.
    for (const Value& n : theme1.find("UserCardInfo")->asArray())
        owned += n.asInteger();
    EXPECT_EQ(owned, static_cast<std::int64_t>(cards.size()));

    // Nothing secret reaches the log.
    const std::string lines = log();
    // Shows first that the log was captured at all; on an empty log the searches below would pass
    // without proving anything.
    EXPECT_NE(lines.find("event=draw"), std::string::npos);
    for (const std::string& secret :
         {session(first), session(again), std::string("PallixDevReqKey1"),
          std::string("PallixDevAnsKey1")}) {
        EXPECT_EQ(lines.find(secret), std::string::npos);
    }
}

TEST_P(GameServerTest, ServesBundleFilesAndTellsWhetherABundleChanged) {
    // The asset route takes just 32 lower-case hex digits for the directory and for the file name.
    const std::string directory = "0123456789abcdef0123456789abcdef";
    const std::string name = "bf50d5e661106d0abe925af3c2e6f7e7";
    std::filesystem::create_directories(dir_.path() / "assets" / directory);
    // The length is given because the content has a zero byte in it: 6 + 1 + 5 = 12. Built from
    // the literal alone, the string would end after "bundle".
    std::ofstream(dir_.path() / "assets" / directory / (name + ".asset"), std::ios::binary)
        << std::string("bundle\0bytes", 12);
    std::ofstream(dir_.path() / "catalogue.json")
        << R"({"AssetBundle":[{"Name":"BF50D5E661106D0ABE925AF3C2E6F7E7",)"
           R"("Hash":"00112233445566778899aabbccddeeff","CRC":305,"Type":2}]})";
    start();
    TestClient c = client();

    // The query is no part of the path the route matches, so the file is found with it.
    const TestReply file = c.get("/assets/" + directory + "/" + name + ".asset?crc=305");
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, std::string("bundle\0bytes", 12));
    // A well-formed name without a file behind it: the route matches and the file lookup gives the
    // 404.
    EXPECT_EQ(c.get("/assets/" + directory + "/" + std::string(32, 'a') + ".asset").status, 404);
    // This path and the next do not fit the route's pattern, so a file beside the asset directory
    // is not reached, even with the slashes written as %2F.
    EXPECT_EQ(c.get("/assets/../pallix.db").status, 404);
    EXPECT_EQ(c.get("/assets/" + directory + "/..%2F..%2Fpallix.db").status, 404);

    auto update = [&](const std::string& hash) {
        return code(c.call("UpdateAssetBundle", Object{{"Name", "BF50D5E661106D0ABE925AF3C2E6F7E7"},
                                                       {"Hash", hash},
                                                       {"Type", 2},
                                                       {"Platform", 1},
                                                       {"CRC", 305},
                                                       {"SystemInfo", Object{}}}));
    };
    // The catalogue's own hash answers 15, and the case of its letters makes no difference;
    // another hash answers 0.
    EXPECT_EQ(update("00112233445566778899AABBCCDDEEFF"), 15);
    EXPECT_EQ(update("ffffffffffffffffffffffffffffffff"), 0);
}

TEST_P(GameServerTest, LoginFindsThePlayerOfAnySessionItKnows) {
    start(R"({"SessionLifetime": 600})");
    TestClient c = client();
    const TestReply a = login(c);
    const std::string idA = result(a).find("User")->asObject().find("Id")->asString();

    // For a login an unknown session is no error: it makes a new player, whereas a draw with one
    // gets 10.
    const TestReply unknown = login(c, "00000000000000000000000000000000");
    EXPECT_TRUE(result(unknown).find("IsFirstLogin")->asBool());
    EXPECT_NE(result(unknown).find("User")->asObject().find("Id")->asString(), idA);

    // One second past the lifetime of 600 set above.
    clock_.advanceSeconds(601);
    EXPECT_EQ(code(draw(c, session(a))), 10);  // expired
    // An expired session no longer pays for a draw but still tells a login who the player is.
    const TestReply renewed = login(c, session(a));
    EXPECT_FALSE(result(renewed).find("IsFirstLogin")->asBool());
    EXPECT_EQ(result(renewed).find("User")->asObject().find("Id")->asString(), idA);
    EXPECT_EQ(code(draw(c, session(renewed))), 0);
    EXPECT_EQ(code(draw(c, session(a))), 10);  // replaced by the fresh one

    // An empty or malformed session is treated like an unknown one, code 10, and not as bad input,
    // code 3.
    EXPECT_EQ(code(draw(c, "")), 10);
    EXPECT_EQ(code(draw(c, "not-a-session")), 10);
}

TEST_P(GameServerTest, LinkedPlatformIdSignsInOnAnotherDevice) {
    start();
    TestClient phone = client();
    const TestReply linked = login(phone, "", "player-77");
    TestClient other = client();
    const std::string guest = session(login(other));  // played as a guest before linking
    // The session belongs to the guest and the platform id to the linked player; the platform id
    // wins.
    const TestReply elsewhere = login(other, guest, "player-77");
    EXPECT_FALSE(result(elsewhere).find("IsFirstLogin")->asBool());
    EXPECT_EQ(result(elsewhere).find("User")->asObject().find("Id")->asString(),
              result(linked).find("User")->asObject().find("Id")->asString());
}

TEST_P(GameServerTest, CoinsRecoverByTheAppsFormulaAndSpendingKeepsThePartialInterval) {
    // CoinTime and MaxCoin keep their defaults: a coin every 300 seconds, up to 30.
    start(R"({"InitialCoin": 5, "TenCost": 8, "OneCost": 1})");
    TestClient c = client();
    const std::string s = session(login(c));
    EXPECT_EQ(code(draw(c, s)), 13);  // 5 coins, 8 needed
    clock_.advanceSeconds(1000);      // 5 + 3 = 8, 100 s into the next interval
    const TestReply paid = draw(c, s);
    ASSERT_EQ(code(paid), 0);
    // All 8 coins went on the draw.
    EXPECT_EQ(coin(paid), 0);
    // The stored time moves on by whole intervals, 3 x 300 = 900 s, and not to the moment of the
    // spend at 1000 s. The 100 s already waited therefore still count towards the next coin.
    EXPECT_EQ(result(paid).find("User")->asObject().find("CoinLastUpdateDate")->asString(),
              "2027-01-01T00:15:00");
    // 100 + 199 = 299 s into the interval, so there is no coin yet.
    clock_.advanceSeconds(199);
    EXPECT_EQ(code(draw(c, s, kOne)), 13);
    // Completes the 300 s: one coin comes in and the one-card draw spends it.
    clock_.advanceSeconds(1);
    const TestReply one = draw(c, s, kOne);
    ASSERT_EQ(code(one), 0);
    EXPECT_EQ(result(one).find("DrawCard")->asArray().size(), 1u);
    EXPECT_EQ(coin(one), 0);

    // 12,000 s would bring 40 coins, of which the cap leaves 30.
    clock_.advanceSeconds(300 * 40);  // far past the cap
    const TestReply capped = login(c, s);
    // The stored figure and its time, from which the app counts 30.
    EXPECT_EQ(coin(capped), 0);
    // The draw counts the coins up before it charges: 30 - 8 = 22.
    const TestReply spent = draw(c, session(capped));
    EXPECT_EQ(coin(spent), 22);
}

TEST_P(GameServerTest, DrawFlagsFollowTheCardsDrawn) {
    // Two cards a theme: card 1 from the pool, card 2 the secret one, every chance certain.
    start(R"({"CardCount": 2, "RareCount": 0, "SecretChance": 1.0, "BonusChance": 1.0,
              "SecondBonusChance": 1.0, "InitialCoin": 30})");
    // The 30 coins pay for exactly the three ten-card draws of this test.
    TestClient c = client();
    const std::string s = session(login(c));
    const TestReply first = draw(c, s);
    ASSERT_EQ(code(first), 0);
    const Array& cards = result(first).find("DrawCard")->asArray();
    ASSERT_EQ(cards.size(), 12u);
    // Index 9 is the tenth card, the one that becomes the secret card, number 2. The other nine
    // and the two bonus cards come from a pool that holds nothing but card 1.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].asObject().find("OrderNo")->asInteger(), i == 9 ? 2 : 1) << i;
    }
    EXPECT_TRUE(result(first).find("IncludeSecret")->asBool());
    EXPECT_TRUE(result(first).find("BonusChance")->asBool());
    // With RareCount 0 no card is rare, and the secret card does not count as one.
    EXPECT_FALSE(result(first).find("IncludeRare")->asBool());
    // Twelve cards hold both cards of the theme, so the first draw already completes it.
    EXPECT_TRUE(result(first).find("Complete")->asBool());
    // Complete only on the draw that completes the theme.
    EXPECT_FALSE(result(draw(c, s)).find("Complete")->asBool());
    // Completion is kept per theme: the second theme is completed by its own first draw.
    EXPECT_TRUE(result(draw(c, s, kTen, 2)).find("Complete")->asBool());
}

TEST_P(GameServerTest, FreeTenIsLimitedPerDayAndCostsNothing) {
    // With no coins at the start, a draw that charged anything would get 13. The session lasts two
    // days so that it is still valid after the clock moves on by one.
    start(R"({"FreeTenPerDay": 2, "InitialCoin": 0, "SessionLifetime": 172800})");
    TestClient c = client();
    const std::string s = session(login(c));
    EXPECT_EQ(code(draw(c, s, kFreeTen)), 0);
    const TestReply second = draw(c, s, kFreeTen);
    EXPECT_EQ(code(second), 0);
    EXPECT_EQ(coin(second), 0);
    // The third free draw of the day is over the limit of 2.
    EXPECT_EQ(code(draw(c, s, kFreeTen)), 7);
    // A day later the count starts again for the same session. Coins have come in meanwhile, but
    // this draw type does not need them.
    clock_.advanceSeconds(24 * 3600);
    EXPECT_EQ(code(draw(c, s, kFreeTen)), 0);
}

TEST_P(GameServerTest, ConcurrentDrawsNeverSpendTheSameCoins) {
    // 50 coins pay for five draws of 10. MaxCoin is raised along with them to keep the start
    // within the cap, and the clock stands still, so no coin comes in while the threads run.
    start(R"({"InitialCoin": 50, "MaxCoin": 50, "TenCost": 10})");
    TestClient setup = client();
    const std::string s = session(login(setup));
    constexpr int kDraws = 16;
    // -1 stays where a thread got no readable answer, so a lost call shows up in the counts below
    // instead of passing for a success.
    std::vector<int> codes(kDraws, -1);
    std::vector<std::size_t> cardCounts(kDraws, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kDraws; ++i) {
        // The index is captured by value because the loop changes it. The rest is shared by
        // reference: each thread writes its own elements and has its own client, so no lock is
        // needed.
        threads.emplace_back([&, i] {
            TestClient c = client();
            const TestReply r = draw(c, s);
            if (!r.inner) return;
            codes[i] = code(r);
            if (codes[i] == 0) cardCounts[i] = result(r).find("DrawCard")->asArray().size();
        });
    }
    // The results may be read only after the join, which also keeps the captured locals alive for
    // the threads.
    for (auto& t : threads)
        t.join();
    // Exactly five draws are paid and the other eleven are told that the coins do not suffice. Two
    // draws that read the same balance would make more than five succeed.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 5);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 13), kDraws - 5);
    std::size_t cardsSeen = 0;
    for (auto n : cardCounts)
        cardsSeen += n;

    const TestReply after = login(setup, s);
    EXPECT_EQ(coin(after), 0);
    const Object& theme1 = result(after).find("UserCard")->asArray()[0].asObject();
    std::int64_t owned = 0;
    for (const Value& n : theme1.find("UserCardInfo")->asArray())
        owned += n.asInteger();
    // The cards handed out equal the cards stored, so no paid draw was lost or overwritten by
    // another thread.
    EXPECT_EQ(owned, static_cast<std::int64_t>(cardsSeen));
    EXPECT_EQ(theme1.find("DrawCount")->asInteger(), static_cast<std::int64_t>(cardsSeen));
}

// An attempt whose answer was lost comes again with the same key: the same answer, one charge.
TEST_P(GameServerTest, ARepeatedCallKeyIsAnsweredAgainAndChargedOnce) {
    start();
    TestClient c = client();
    const std::string s = session(login(c));
    // The client sends this key with its calls until it is given another.
    c.callKey("0123456789abcdef0123456789abcdef");
    const TestReply first = draw(c, s);
    ASSERT_EQ(code(first), 0);
    const TestReply repeat = draw(c, s);
    ASSERT_EQ(code(repeat), 0);
    // Cards are drawn at random, so an equal result means the kept answer came back and not a
    // second draw.
    EXPECT_EQ(result(repeat), result(first));
    EXPECT_EQ(session(repeat), s);
    // A key stands for one request: with another theme it is refused instead of being answered
    // with the first draw.
    EXPECT_EQ(code(draw(c, s, kTen, 2)), 3);  // the same key for another draw

    c.callKey("fedcba9876543210fedcba9876543210");
    // 30 - 10 - 10 = 10: neither the repeat nor the refused call was charged.
    EXPECT_EQ(coin(draw(c, s)), 10);  // a new call
    // Keys with a space and a sign, with a letter beyond ASCII, and of 65 characters get code 3
    // and cost nothing.
    for (const std::string& bad :
         {std::string("not a key!"), std::string("\u00e9"), std::string(65, 'a')}) {
        c.callKey(bad);
        EXPECT_EQ(code(draw(c, s)), 3) << bad;
    }
    // An empty key counts as none, and the call goes ahead and spends the last 10 coins.
    c.callKey("");
    EXPECT_EQ(coin(draw(c, s)), 0);
    EXPECT_NE(log().find("repeated=true"), std::string::npos);
}

TEST_P(GameServerTest, DeleteAccountErasesThePlayerAndAnswersARepeatTheSame) {
    start();
    TestClient c = client();
    const TestReply signedIn = login(c, "", "player-9");
    const std::string s = session(signedIn);
    const auto id = std::stoll(result(signedIn).find("User")->asObject().find("Id")->asString());
    ASSERT_EQ(code(draw(c, s)), 0);
    // A login without a session or platform id makes a second player, who must come through the
    // erasure unharmed.
    const std::string other = session(login(c));
    // Proves that the row count sees this player; otherwise the 0 after the erasure would mean
    // nothing.
    ASSERT_GT(store_.rowsOfPlayer(id), 0);

    const TestReply erased = c.call("DeleteAccount", Object{}, s);
    ASSERT_TRUE(erased.inner) << erased.status << " " << erased.body;
    EXPECT_EQ(code(erased), 0);
    EXPECT_EQ(store_.rowsOfPlayer(id), 0);
    EXPECT_NE(log().find("event=erase player=" + std::to_string(id) + " by=player"),
              std::string::npos)
        << log();

    // A repeat (its answer was lost) is answered the same; the session is dead for all else.
    const TestReply repeat = c.call("DeleteAccount", Object{}, s);
    EXPECT_EQ(code(repeat), 0);
    EXPECT_EQ(result(repeat), result(erased));
    // The repeat carries the same session as the first answer, so a client cannot tell the two
    // apart.
    EXPECT_EQ(session(repeat), session(erased));
    EXPECT_EQ(code(draw(c, s)), 10);
    // The platform link went with the account: the same platform id now makes a new player, whose
    // id is not the erased one.
    const TestReply renewed = login(c, s, "player-9");
    EXPECT_TRUE(result(renewed).find("IsFirstLogin")->asBool());
    EXPECT_NE(std::stoll(result(renewed).find("User")->asObject().find("Id")->asString()), id);

    // Sessions it never had are refused; the other player is untouched.
    EXPECT_EQ(code(c.call("DeleteAccount", Object{}, "")), 10);
    EXPECT_EQ(code(c.call("DeleteAccount", Object{}, "00000000000000000000000000000000")), 10);
    EXPECT_EQ(code(draw(c, other)), 0);
    // Once the erased session would have expired, it is as unknown as any.
    clock_.advanceSeconds(86'401);
    // The default lifetime is 86,400 s, so this is one second past it.
    EXPECT_EQ(code(c.call("DeleteAccount", Object{}, s)), 10);
}

TEST_P(GameServerTest, AdminSwitchesReachTheNextCall) {
    start();
    TestClient c = client();
    // The command changes the store and the server reads the switches on each call, so no restart
    // is needed.
    ASSERT_EQ(admin({"maintenance", "on"}), 0);
    EXPECT_EQ(code(launch(c)), 5);
    EXPECT_EQ(code(login(c)), 5);
    ASSERT_EQ(admin({"maintenance", "off"}), 0);
    EXPECT_EQ(code(launch(c)), 0);

    ASSERT_EQ(admin({"supported-version", "1.2.5.0"}), 0);
    const TestReply old = login(c);
    EXPECT_EQ(code(old), 6);
    // The answer names the version wanted, so that an old client can tell what to update to.
    EXPECT_EQ(old.inner->find("Supported")->asString(), "1.2.5.0");
    EXPECT_EQ(code(login(c, "", "", "1.2.5.0")), 0);

    // A word other than on or off is refused with exit code 2.
    EXPECT_EQ(admin({"maintenance", "maybe"}), 2);
    httplib::Client intruder("127.0.0.1", server_->adminPort());
    const auto refused =
        intruder.Post("/admin/maintenance", {{"X-Admin-Token", "guess"}}, "on", "text/plain");
    // Checks that an HTTP answer came at all before its status is read.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    // Maintenance is answered ahead of the version, so had the refused post taken effect this
    // would be 5.
    EXPECT_EQ(code(launch(c)), 6);  // still the version switch, not maintenance
    // The mask leaves the read, write and execute bits of owner, group and others; the file must
    // be open to its owner alone.
    EXPECT_EQ((std::filesystem::status(adminTokenFile(dir_.path())).permissions() &
               std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_P(GameServerTest, AdminStatusShowsTheNoteAndRefusesBadValues) {
    start();
    std::ostringstream out, err;
    const auto store = parseStore(store_.spec(), dir_.path());
    // The words after "on" are joined with spaces into the note.
    ASSERT_EQ(runAdminCommand(store, {"maintenance", "on", "new", "themes"}, out, err), 0)
        << err.str();
    // Empties the stream so that the search below finds the output of status and not that of the
    // command before.
    out.str("");
    ASSERT_EQ(runAdminCommand(store, {"status"}, out, err), 0);
    EXPECT_NE(out.str().find(R"("MaintenanceMessage":"new themes")"), std::string::npos)
        << out.str();
    // Every call's maintenance answer carries the note.
    TestClient during = client();
    const TestReply refused = launch(during);
    EXPECT_EQ(code(refused), 5);
    EXPECT_EQ(refused.inner->find("Result")->asObject().find("Message")->asString(), "new themes");
    // The bad values are a version that does not parse, notes with control characters, with broken
    // UTF-8 or of 501 characters, a stray argument, and no command at all.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"supported-version", "1.x"},
          {"maintenance", "on", "a\tb"},
          {"maintenance", "on", "rub\x7fout"},
          {"maintenance", "on", "next\xc2\x85line"},  // a C1 control
          {"maintenance", "on", "\xff\xfe"},          // no UTF-8
          {"maintenance", "on", std::string(501, 'n')},
          {"status", "now"},
          {}}) {
        EXPECT_EQ(runAdminCommand(store, bad, out, err), 2) << ::testing::PrintToString(bad);
    }
    // Through the admin endpoint of a running server, the same switches.
    httplib::Client endpoint("127.0.0.1", server_->adminPort());
    const httplib::Headers token{{"X-Admin-Token", readAdminToken(dir_.path())}};
    const auto off = endpoint.Post("/admin/maintenance", token, "off", "text/plain");
    ASSERT_TRUE(off);
    EXPECT_EQ(off->status, 200);
    EXPECT_NE(off->body.find(R"("Maintenance":false)"), std::string::npos) << off->body;
    // A second line after "off" is refused with 400, and maintenance stays off, as the launch
    // below shows.
    const auto badNote = endpoint.Post("/admin/maintenance", token, "off\nwhy", "text/plain");
    ASSERT_TRUE(badNote);
    EXPECT_EQ(badNote->status, 400);
    TestClient c = client();
    EXPECT_EQ(code(launch(c)), 0);

    // The console's audit log names who switched: the command's user, then the token's holder.
    const auto audit = store_.open()->console().audit("maintenance", 10);
    ASSERT_EQ(audit.size(), 2u);
    EXPECT_EQ(audit[0].operatorName, "admin-token");
    EXPECT_EQ(audit[0].detail, "off");
    EXPECT_EQ(audit[1].operatorName, commandLineOperator());
    EXPECT_EQ(audit[1].detail, "on: new themes");
}

// The lines of the metrics that start with `prefix`, e.g. `pallix_calls_total{endpoint="Draw"`.
std::string metricLines(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    std::string line, found;
    // A search backwards from position 0 can match only at the start of the line. A prefix ending
    // in a space leaves out longer names that begin alike.
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0) found += line + "\n";
    return found;
}

TEST_P(GameServerTest, MetricsCountCallsByCodeDrawTimesConnectionsAndStoreErrors) {
    start();
    httplib::Client admin("127.0.0.1", server_->adminPort());
    {
        // The client lives in this block, so its connection closes at the end, and the gauge can
        // be seen to fall to 0.
        TestClient c = client();
        const std::string s = session(login(c));
        EXPECT_EQ(code(draw(c, s)), 0);
        EXPECT_EQ(code(draw(c, "no such session")), 10);
        // The client's connection is open while it asks.
        const auto open = admin.Get("/metrics");
        ASSERT_TRUE(open);
        // The scraping client is not counted: it is connected to the admin listener, and the gauge
        // is attached to the API server alone.
        EXPECT_EQ(metricLines(open->body, "pallix_open_connections "),
                  "pallix_open_connections 1\n");
        EXPECT_EQ(c.get("/api/Ready").status, 204);
        // A store that fails answers 2 and is counted, and the server is not ready.
        store_.execute("DROP TABLE operator_switches");
        // The table that went holds the switches a call reads. The call handler catches the
        // failure, counts it, and still answers in the usual form.
        EXPECT_EQ(code(launch(c)), 2);
        // Readiness makes the same read and counts a second store error, while health does not
        // touch the store.
        EXPECT_EQ(c.get("/api/Ready").status, 503);
        EXPECT_EQ(c.get("/api/Health").status, 204);  // alive all the same
    }
    // No token: a scraper's plain GET. The server sees the client's close on its own time, so
    // its count of open connections may take a few scrapes to come down.
    auto scraped = admin.Get("/metrics");
    // Asks up to 200 times and stops early at 0 or on a failed scrape, which the assertion below
    // reports.
    for (int i = 0;
         i < 200 && scraped &&
         metricLines(scraped->body, "pallix_open_connections ") != "pallix_open_connections 0\n";
         ++i)
        scraped = admin.Get("/metrics");
    ASSERT_TRUE(scraped);
    EXPECT_EQ(scraped->status, 200);
    EXPECT_EQ(scraped->get_header_value("Content-Type"),
              "text/plain; version=0.0.4; charset=utf-8");
    const std::string& text = scraped->body;
    // The prefix ends before the code label, so a draw counted under a further code would add a
    // line and break the comparison.
    EXPECT_EQ(metricLines(text, "pallix_calls_total{endpoint=\"Draw\""),
              "pallix_calls_total{endpoint=\"Draw\",code=\"0\"} 1\n"
              "pallix_calls_total{endpoint=\"Draw\",code=\"10\"} 1\n");
    // Code 0 is listed although no launch succeeded, so the series exists before its first
    // success.
    EXPECT_EQ(metricLines(text, "pallix_calls_total{endpoint=\"Launch\""),
              "pallix_calls_total{endpoint=\"Launch\",code=\"0\"} 0\n"
              "pallix_calls_total{endpoint=\"Launch\",code=\"2\"} 1\n");
    // Draws are timed whatever their code: the paid one and the one refused with 10.
    EXPECT_EQ(metricLines(text, "pallix_draw_duration_seconds_count"),
              "pallix_draw_duration_seconds_count 2\n");
    // Buckets are cumulative, so the last one must equal the count.
    EXPECT_EQ(metricLines(text, "pallix_draw_duration_seconds_bucket{le=\"+Inf\"}"),
              "pallix_draw_duration_seconds_bucket{le=\"+Inf\"} 2\n");
    // One from the failed launch and one from the readiness check.
    EXPECT_EQ(metricLines(text, "pallix_store_errors_total"), "pallix_store_errors_total 2\n");
    EXPECT_EQ(metricLines(text, "pallix_open_connections "), "pallix_open_connections 0\n");
    const std::string memory = metricLines(text, "process_resident_memory_bytes ");
    ASSERT_FALSE(memory.empty());
    // The value follows the space after the name. The bound is a rough sanity check that bytes are
    // reported and not kilobytes or 0.
    EXPECT_GT(std::stoll(memory.substr(memory.find(' ') + 1)), 1'000'000);
    // Every family says what it is.
    for (const char* family :
         {"pallix_calls_total", "pallix_draw_duration_seconds", "pallix_open_connections",
          "pallix_store_errors_total", "process_resident_memory_bytes"}) {
        EXPECT_NE(text.find(std::string("# TYPE ") + family + " "), std::string::npos) << family;
        EXPECT_NE(text.find(std::string("# HELP ") + family + " "), std::string::npos) << family;
    }
}

TEST_P(GameServerTest, AdminSwitchesOutliveARestart) {
    start();
    ASSERT_EQ(admin({"maintenance", "on"}), 0);
    ASSERT_EQ(admin({"supported-version", "1.2.5.0"}), 0);
    // Destroying the server stops it; the next start() builds a new one on the same directory and
    // store.
    server_.reset();
    start();
    {
        TestClient c = client();
        // The version is too old as well at this point: of the two, maintenance is answered first.
        EXPECT_EQ(code(launch(c)), 5);
    }
    ASSERT_EQ(admin({"maintenance", "off"}), 0);
    server_.reset();
    start();
    {
        TestClient c = client();
        EXPECT_EQ(code(login(c)), 6);  // the version switch still holds
        EXPECT_EQ(code(login(c, "", "", "1.2.5.0")), 0);
        ASSERT_EQ(admin({"supported-version", "rules"}), 0);
        EXPECT_EQ(code(login(c)), 0);  // back to the rules
    }
}

TEST_P(GameServerTest, TheSwitchesOfAnOlderServersFileAreTakenIntoTheStoreOnce) {
    // A state file that is not one stops the start, naming the file, and stays for mending.
    for (const char* bad : {"{", "[]", R"({"Maintenance": "yes", "Supported": "1.2.4.0"})",
                            R"({"Maintenance": false, "Supported": "one"})"}) {
        SCOPED_TRACE(bad);
        // Overwrites the file the last refused start left behind. The temporary stream closes at
        // the end of the statement, so the text is on disk before the server reads it.
        std::ofstream(operationsFile(dir_.path())) << bad;
        try {
            start();
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << "started on a bad state file";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("operations.json"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(std::filesystem::exists(operationsFile(dir_.path())));
    }
    std::ofstream(operationsFile(dir_.path()))
        << R"({"Maintenance": true, "Supported": "1.2.5.0"})";
    start();
    {
        TestClient c = client();
        EXPECT_EQ(code(launch(c)), 5);
    }
    // After the import the file goes by another name, so that the next start does not find it.
    EXPECT_FALSE(std::filesystem::exists(operationsFile(dir_.path())));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "operations.json.imported"));
    ASSERT_EQ(admin({"maintenance", "off"}), 0);
    server_.reset();
    // A file put back later does not undo what the store was switched to since.
    std::ofstream(operationsFile(dir_.path()))
        << R"({"Maintenance": true, "Supported": "1.0.0.0"})";
    start();
    TestClient c = client();
    EXPECT_EQ(code(login(c)), 6);
}

TEST_P(GameServerTest, BadInputGetsAWellFormedAnswer) {
    start();
    TestClient c = client();
    const std::string s = session(login(c));

    // A working cipher with other keys. What it makes gets code 8, while text that was never
    // enciphered gets 4.
    Corvane::Runtime::Cryptography::CryptoObjectConstants otherKeys;
    otherKeys.Type = Corvane::Runtime::Cryptography::CryptoType::AES;
    otherKeys.EncKey = "SomeOtherKey0001";
    otherKeys.DecKey = "SomeOtherKey0002";
    auto wrongCipher = Corvane::Runtime::Cryptography::CryptoObjectFactory::create(otherKeys);
    const std::string body = platform::json::write(
        Object{{"AppVersion", "1.2.4.0"}, {"SessionId", s}, {"Data", Object{}}});

    // Takes JSON values and not strings, so that a case can put the wrong type in any of the three
    // members.
    auto envelope = [&](Value version, Value sessionId, Value data) {
        return c.encipher(platform::json::write(Object{{"AppVersion", std::move(version)},
                                                       {"SessionId", std::move(sessionId)},
                                                       {"Data", std::move(data)}}));
    };
    auto drawData = [&](Value thame, Value type) {
        return Object{{"Thame", std::move(thame)}, {"DrawType", std::move(type)}};
    };
    // Data written as text, for numbers the writer would not make.
    auto rawData = [&](const std::string& data) {
        return c.encipher(R"({"AppVersion":"1.2.4.0","SessionId":")" + s + R"(","Data":)" + data +
                          "}");
    };
    auto rawDrawType = [&](const std::string& number) {
        return rawData(R"({"Thame":")" + thameId(1) + R"(","DrawType":)" + number + "}");
    };
    const Object systemInfo{{"DeviceModel", "test"}};
    auto launchData = [&](std::initializer_list<platform::json::Member> members) {
        return envelope("1.2.4.0", s, Object(members));
    };
    const Object loginData{
        {"SystemInfo", systemInfo}, {"SocialPlatformId", ""}, {"SocialPlatformType", 1}};
    // `data` with `key` set to `value`, or taken out for null.
    auto with = [](Object data, const char* key, Value value) {
        // The object came in by value, so the valid original stays whole and each case spoils just
        // one member.
        if (value.isNull()) {
            data.erase(key);
        } else {
            data.set(key, std::move(value));
        }
        return data;
    };
    auto loginWith = [&](const char* key, Value value) {
        return envelope("1.2.4.0", s, with(loginData, key, std::move(value)));
    };
    const Object updateData{{"Name", "BF50D5E661106D0ABE925AF3C2E6F7E7"},
                            {"Hash", "00112233445566778899aabbccddeeff"},
                            {"Type", 2},
                            {"Platform", 1},
                            {"CRC", 305},
                            {"SystemInfo", systemInfo}};
    auto updateWith = [&](const char* key, Value value) {
        // Sent without a session, which this call does not need.
        return envelope("1.2.4.0", "", with(updateData, key, std::move(value)));
    };

    struct Case {
        const char* what;
        const char* endpoint;
        // Left empty, the form field is not sent at all, which differs from a field with no text.
        std::optional<std::string> param;
        int expected;
    };
    // Code 4 is for a param that cannot be turned into a JSON object, 8 for the wrong key, and 3
    // for a missing param or an object whose members are missing, of the wrong type or out of
    // range.
    const Case cases[] = {
        {"no param", "Launch", std::nullopt, 3},
        {"not Base64", "Launch", std::string("%%% not base64"), 4},
        {"plain JSON while enciphered", "Launch", body, 4},
        {"wrong key", "Launch", wrongCipher->encrypto(body), 8},
        {"not JSON", "Launch", c.encipher("this is no json"), 4},
        {"JSON but no object", "Launch", c.encipher("[1,2,3]"), 4},
        {"version not a string", "Launch", envelope(1240, s, Object{}), 3},
        {"version not a version", "Launch", envelope("one", s, Object{}), 3},
        {"session not a string", "Launch", envelope("1.2.4.0", 5, Object{}), 3},
        {"data not an object", "Launch", envelope("1.2.4.0", s, Array{}), 3},
        {"login without platform id", "Login", envelope("1.2.4.0", s, Object{}), 3},
        {"unknown theme", "Draw",
         envelope("1.2.4.0", s, drawData("ffffffffffffffffffffffffffffffff", 1)), 3},
        {"draw type 3", "Draw", envelope("1.2.4.0", s, drawData(thameId(1), 3)), 3},
        {"draw type -1", "Draw", envelope("1.2.4.0", s, drawData(thameId(1), -1)), 3},
        {"draw type a string", "Draw", envelope("1.2.4.0", s, drawData(thameId(1), "1")), 3},
        {"draw type a double", "Draw", envelope("1.2.4.0", s, drawData(thameId(1), 1.5)), 3},
        {"theme a number", "Draw", envelope("1.2.4.0", s, drawData(1, 1)), 3},
        // A number that is no plain integer in range is no integer, not 0 (a one-card draw).
        {"draw type 1e0", "Draw", rawDrawType("1e0"), 3},
        {"draw type 0e0", "Draw", rawDrawType("0e0"), 3},
        {"draw type 1e5", "Draw", rawDrawType("1e5"), 3},
        {"draw type 1E400", "Draw", rawDrawType("1E400"), 3},
        {"draw type beyond 64 bits", "Draw", rawDrawType("18446744073709551616"), 3},
        {"draw type below 64 bits", "Draw", rawDrawType("-9223372036854775809"), 3},
        {"draw type 0.0", "Draw", rawDrawType("0.0"), 3},
        {"launch without engine version", "Launch", launchData({{"SystemInfo", systemInfo}}), 3},
        {"engine version a number", "Launch",
         launchData({{"EngineVersion", 2018}, {"SystemInfo", systemInfo}}), 3},
        {"launch without system info", "Launch", launchData({{"EngineVersion", "2018.2"}}), 3},
        {"login without system info", "Login", loginWith("SystemInfo", Value()), 3},
        {"system info as text", "Login", loginWith("SystemInfo", "phone"), 3},
        {"platform type 9", "Login", loginWith("SocialPlatformType", 9), 3},
        {"platform type 1e0", "Login",
         rawData(R"({"SystemInfo":{},"SocialPlatformId":"","SocialPlatformType":1e0})"), 3},
        {"platform id a number", "Login", loginWith("SocialPlatformId", 7), 3},
        {"bundle hash zz", "UpdateAssetBundle", updateWith("Hash", "zz"), 3},
        {"bundle name not a digest", "UpdateAssetBundle", updateWith("Name", "Thame_01"), 3},
        {"bundle type 4", "UpdateAssetBundle", updateWith("Type", 4), 3},
        {"bundle without platform", "UpdateAssetBundle", updateWith("Platform", Value()), 3},
        {"bundle CRC as text", "UpdateAssetBundle", updateWith("CRC", "305"), 3},
        {"bundle without system info", "UpdateAssetBundle", updateWith("SystemInfo", Value()), 3},
    };
    for (const auto& test : cases) {
        const TestReply reply = c.postParam(test.endpoint, test.param);
        // Bad input is still HTTP 200 with the code inside. The assertions end the test here,
        // because the checks after them read the inner answer.
        ASSERT_EQ(reply.status, 200) << test.what;
        ASSERT_TRUE(reply.inner) << test.what << ": " << reply.body;
        EXPECT_EQ(code(reply), test.expected) << test.what;
        EXPECT_TRUE(reply.inner->find("Result")->isNull()) << test.what;
    }

    // 70 KiB is over the limit of 64 KiB, so the body is turned away with a plain HTTP status
    // before anything is deciphered.
    const std::string huge = "param=" + std::string(70 * 1024, 'A');
    EXPECT_EQ(c.postRaw("Draw", huge, "application/x-www-form-urlencoded").status, 413);
    EXPECT_EQ(c.postRaw("Nowhere", "param=x", "application/x-www-form-urlencoded").status, 404);
    // The server is still whole, and none of the above was charged.
    EXPECT_EQ(coin(draw(c, s)), 20);
    // The same data with every member valid gets 0, which shows that the bundle cases above failed
    // for the one member they changed.
    EXPECT_EQ(code(c.postParam("UpdateAssetBundle", updateWith("Type", 2))), 0);
}

}  // namespace
}  // namespace pallix::server
