/*
 * Loads the asset bundle table from a local test server and checks the records, lists and errors
 * that come out. A test sets the server's answer with respond, calls load, which pumps the engine
 * until the stream ends, and then reads the table and what load recorded. Bundles travel under
 * storage names, so helpers convert from readable names on the way in and back for comparison. The
 * fixture points the process-wide server address at the test server and restores it afterwards.
 */
#include "app/content/asset_bundle_table.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/content/bundle_names.h"
#include "app/core/game_config.h"
#include "app/protocol/web_api.h"
#include "app/state/gv.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/pump.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/net/test_server.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/network/test_shared_cipher.h"

namespace Pallix {
namespace {

using Corvane::Extensions::KeyNotFoundException;
using platform::net::testing::ServedRequest;
using platform::net::testing::ServedResponse;
using platform::net::testing::TestServer;
using Type = AssetBundleType;

std::string storage(const std::string& readable) {
    return std::string(*BundleNames::StorageName(readable));
}

// One "AssetBundle" entry; the hash carries n so that records can be told apart.
std::string entry(const std::string& name, int type, unsigned long long crc = 7, int n = 0) {
    // 32 hex digits and the terminator. The number is printed in hex, so n = 3 ends in 03 but n =
    // 22 ends in 16.
    char hash[33];
    std::snprintf(hash, sizeof hash, "%032X", n);
    return R"({"Id": 1, "Name": ")" + name + R"(", "Hash": ")" + hash + R"(", "CRC": )" +
           std::to_string(crc) + R"(, "Type": )" + std::to_string(type) +
           R"(, "CreationDate": "2030-03-01T08:00:00", "UpdateDate": "2030-03-01T08:00:00"})";
}

// Wraps the entries in a complete launch answer. With no entries the list becomes an empty JSON
// array, which is still a well-formed answer.
std::string launchAnswer(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& e : entries)
        list += (list.empty() ? "" : ",") + e;
    return R"({"Param": {"Version": "1.2.4.0", "Supported": "1.2.0.0", "ResultCode": 0,)"
           R"( "ServerTime": "2030-04-01T09:30:00", "SessionId": "s-1", "Result": {"AssetBundle": [)" +
           list + "]}}}";
}

// A base of the fixture so that the server outlives the engine.
class LaunchServer {
  protected:
    LaunchServer() {
        // The handler reads status and body at each request, so respond can change the answer
        // while the server runs. Both sides take the mutex, because a request may be served on
        // another thread than the test's.
        server.route("POST", "/api/Launch", [this](const ServedRequest&, ServedResponse& res) {
            std::lock_guard lock(mutex);
            res.status = status;
            res.body = body;
        });
        server.start();
    }
    // The answer stays in force for all requests until the next call, so retries of one launch get
    // the same one.
    void respond(std::string text, int code = 200) {
        std::lock_guard lock(mutex);
        body = std::move(text);
        status = code;
    }
    TestServer server;
    std::mutex mutex;
    std::string body;
    int status = 200;
};

class AssetBundleTableTest : public LaunchServer, public ::testing::Test {
  protected:
    AssetBundleTableTest() {
        savedUrl = GameConfig::Game_Server_Url;
        // Set before the components are created and ticked, so that nothing here can call the
        // configured server.
        GameConfig::Game_Server_Url = server.baseUrl() + "/api";
        state = &engine.createObject("gv").addComponent<gv>();
        table = &engine.createObject("AssetBundleTable").addComponent<AssetBundleTable>();
        engine.tick();
    }
    ~AssetBundleTableTest() override { GameConfig::Game_Server_Url = savedUrl; }

    // Keeps the order of the list, which the sorting checks depend on.
    static std::vector<std::string> readable(const std::vector<AssetBundleTable::CacheInfo>& list) {
        std::vector<std::string> names;
        for (const auto& info : list)
            names.emplace_back(*BundleNames::ReadableName(info.Name));
        return names;
    }

    // Runs loadInfo to its end; the banner names seen with the unit are kept.
    void load() {
        // A test may load more than once, so the results of the previous load are cleared first.
        bannersAtValue.clear();
        units = 0;
        error = nullptr;
        completed = false;
        auto subscription =
            table->loadInfo(WebAPI::LoadAssetBundleEntries)
                .subscribe(
                    [this](platform::rx::Unit) {
                        ++units;
                        // Taken at the moment of the unit, because the list is in a different
                        // order once the stream has completed.
                        bannersAtValue = readable(table->BannerList());
                    },
                    [this](std::exception_ptr e) { error = e; }, [this] { completed = true; });
        // The stream needs engine frames to move on, so waiting without pumping would not end. A
        // failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(platform::testing::pumpUntil(engine, [this] { return error || completed; }));
    }

    // Members are destroyed in reverse order, so the cipher, the data directory and the clock are
    // still there while the engine shuts down. The engine also holds on to the clock, which must
    // therefore come first.
    Corvane::Runtime::Network::testing::SharedCipher cipher{
        Corvane::Runtime::Network::testing::kAesSettings};
    platform::testing::ScopedUserDir dataDir{platform::testing::UserDir::Data};
    platform::ManualClock clock;
    platform::Engine engine{clock};
    std::string savedUrl;
    gv* state = nullptr;
    // The table that load and the checks use. The engine owns the object, and a test may point
    // this at another table.
    AssetBundleTable* table = nullptr;
    std::vector<std::string> bannersAtValue;
    int units = 0;
    std::exception_ptr error;
    bool completed = false;
};

TEST_F(AssetBundleTableTest, TheLaunchAnswerFillsTheTableAndSortsTheListsOnCompletion) {
    // Themes and banners come out of order on purpose: 3, 1, 2 for the banners. The CRC 4294967295
    // is the largest 32-bit unsigned value and would not survive a signed 32-bit field.
    respond(launchAnswer({entry(storage("Thame_03_Banner"), 0),
                          entry(storage("Thame_03"), 1, 4294967295ull, 3),
                          entry(storage("Thame_01_Banner"), 0), entry(storage("Header"), 2),
                          entry(storage("Thame_02_Banner"), 0, 12, 22),
                          entry(storage("Thame_01"), 1), entry(storage("BannerNode"), 3)}));
    load();
    ASSERT_FALSE(error);
    EXPECT_EQ(units, 1);
    // At the unit the banners are still in the order of the answer; the sorted order below shows
    // up after completion.
    EXPECT_EQ(bannersAtValue,
              (std::vector<std::string>{"Thame_03_Banner", "Thame_01_Banner", "Thame_02_Banner"}));
    EXPECT_EQ(readable(table->BannerList()),
              (std::vector<std::string>{"Thame_01_Banner", "Thame_02_Banner", "Thame_03_Banner"}));
    EXPECT_EQ(readable(table->ThameList()), (std::vector<std::string>{"Thame_01", "Thame_03"}));
    EXPECT_EQ(table->AssetBundleInfos().size(), 7u);
    EXPECT_EQ(table->NameDict().size(), 18u);

    const auto& thame = table->AssetBundleInfo(Type::Thame, 3);
    EXPECT_EQ(thame.Name, storage("Thame_03"));
    EXPECT_EQ(thame.Hash.toString(), "00000000000000000000000000000003");
    EXPECT_EQ(thame.CRC, 4294967295u);
    const auto& banner = table->AssetBundleInfo(Type::Banner, 2);
    EXPECT_EQ(banner.Name, storage("Thame_02_Banner"));
    EXPECT_EQ(banner.CRC, 12u);
    // Header and BannerNode have one record each, found here with the unrelated numbers 5 and 0.
    // For themes and banners the number selects the record.
    EXPECT_EQ(table->AssetBundleInfo(Type::Header, 5).Name, storage("Header"));
    EXPECT_EQ(table->AssetBundleInfo(Type::BannerNode, 0).Name, storage("BannerNode"));
    // A theme that the answer did not contain throws instead of giving an empty record.
    EXPECT_THROW(table->AssetBundleInfo(Type::Thame, 7), KeyNotFoundException);
    EXPECT_EQ(table->AssetName(Type::Wallpaper), "Wallpaper");
}

TEST_F(AssetBundleTableTest, CurrentThameInfoIsTheRecordOfTheCurrentTheme) {
    respond(launchAnswer({entry(storage("Thame_03"), 1, 9, 3)}));
    load();
    ASSERT_FALSE(error);
    // Opened after the load, so the lines found below come from CurrentThameInfo and not from the
    // launch.
    platform::LogCapture log;
    state->CurrentThameNum(3);
    const auto info = state->CurrentThameInfo();
    EXPECT_EQ(info.Name, storage("Thame_03"));
    EXPECT_EQ(info.Hash.toString(), "00000000000000000000000000000003");
    EXPECT_EQ(info.CRC, 9u);
    EXPECT_TRUE(log.contains("Thame:Thame_03"));
    EXPECT_TRUE(log.contains("Bundle Name:" + storage("Thame_03")));
    // Theme 1 was not in the answer. The throw shows that the lookup follows the current number
    // and does not fall back on theme 3.
    state->CurrentThameNum(1);
    EXPECT_THROW(state->CurrentThameInfo(), KeyNotFoundException);
}

TEST_F(AssetBundleTableTest, AnUnknownOrRepeatedBundleEndsTheLoadAndKeepsWhatCameBefore) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        std::size_t kept;
    };
    // Entries are taken in order until one is refused. In the first case Thame_01 is kept and the
    // unknown name stops the load, leaving 1. In the second the first entry is already refused,
    // leaving 0. In the third one Header is kept and its repeat is refused, leaving 1.
    for (const Case& c :
         {Case{"unknown",
               {entry(storage("Thame_01"), 1), entry("0123456789ABCDEF0123456789ABCDEF", 1)},
               1},
          Case{"lower case", {entry("74c8c73b74005cb2bb1d2f78304f565d", 1)}, 0},
          Case{"repeated", {entry(storage("Header"), 2), entry(storage("Header"), 2)}, 1}}) {
        // A new table for each case, so that the kept count starts from nothing. load works
        // through the table pointer, which is why it is redirected.
        AssetBundleTable& fresh =
            engine.createObject(std::string("Table ") + c.name).addComponent<AssetBundleTable>();
        table = &fresh;
        respond(launchAnswer(c.entries));
        load();
        EXPECT_TRUE(error) << c.name;
        EXPECT_EQ(units, 0) << c.name;
        EXPECT_EQ(table->AssetBundleInfos().size(), c.kept) << c.name;
    }
}

TEST_F(AssetBundleTableTest, ASecondLaunchReplacesWhatTheFirstEntered) {
    respond(launchAnswer({entry(storage("Thame_01"), 1), entry(storage("Thame_01_Banner"), 0)}));
    load();
    ASSERT_FALSE(error);
    // Thame_01 comes again with hash number 7. Within one answer a repeat is an error, so this
    // load succeeds only if the first launch's records are gone. Two records and no banners
    // remain, not three records.
    respond(launchAnswer({entry(storage("Thame_01"), 1, 5, 7), entry(storage("Header"), 2)}));
    load();
    ASSERT_FALSE(error) << platform::rx::describeError(error);
    EXPECT_EQ(units, 1);
    EXPECT_EQ(table->AssetBundleInfos().size(), 2u);
    EXPECT_TRUE(table->BannerList().empty());
    EXPECT_EQ(table->AssetBundleInfo(Type::Thame, 1).Hash.toString(),
              "00000000000000000000000000000007");
}

TEST_F(AssetBundleTableTest, AFailedCallIsLoggedAndPassedOnWithNothingEntered) {
    respond("down", 500);
    // The error is logged while the load runs, so the capture has to be open before it.
    platform::LogCapture log;
    load();
    ASSERT_TRUE(error);
    EXPECT_EQ(units, 0);
    EXPECT_TRUE(table->AssetBundleInfos().empty());
    EXPECT_TRUE(log.containsPrefix("[WebAPI::launch] Error"));
    // The failing call is sent three times in all before the error reaches the subscriber.
    EXPECT_EQ(server.requestCount("/api/Launch"), 3);
}

TEST_F(AssetBundleTableTest, AnEmptyAnswerStillYieldsOneUnit) {
    respond(launchAnswer({}));
    load();
    EXPECT_FALSE(error);
    // The unit reports that the answer was taken in, not that there were records, so a subscriber
    // waiting for it can go on after an empty list.
    EXPECT_EQ(units, 1);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(table->AssetBundleInfos().empty());
    EXPECT_TRUE(table->BannerList().empty());
}

}  // namespace
}  // namespace Pallix
