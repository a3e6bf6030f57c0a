/*
 * Exercises the loader end to end: a local HTTP server hands out small real bundles, a real engine
 * drives the streams, and a scoped cache directory keeps runs apart. Each bundle carries its own
 * storage name as text, so a test can tell which one arrived. Request counts on the server show
 * whether an answer came from the network or the cache. The fixture points the global server
 * address at the local server and puts it back afterwards.
 */
#include "app/content/asset_bundle_loader.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/content/web_request_error_exception.h"
#include "app/core/game_config.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/net/asset_bundle_writer.h"
#include "platform/net/bundle_cache.h"
#include "platform/net/test_server.h"
#include "platform/rx/testing/stream_on_engine.h"
#include "toolkit/cryptography/cipher.h"

namespace Pallix {
namespace {

using platform::net::Hash128;
using platform::net::testing::ServedRequest;
using platform::net::testing::ServedResponse;
using platform::net::testing::TestServer;
using platform::rx::testing::Received;
using Bundle = AssetBundleLoader::Bundle;

constexpr const char* kDir =
    "7cfa323e680124ba86d70b73667a224f";  // MD5 of Pallix2_Engine_Android_2026_1
// Storage names in upper case, as the bundle table has them; the server routes use the lower-case
// form.
constexpr const char* kHeader = "BF50D5E661106D0ABE925AF3C2E6F7E7";
constexpr const char* kThame01 = "74C8C73B74005CB2BB1D2F78304F565D";
constexpr const char* kThame02 = "BD5D8D026EB38783FC84B0BC8CEC29FD";
constexpr const char* kThame03 = "0298ACC87FE21164821A5EC8A2440942";

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The single asset is named "Banner" in every bundle, and the marker is its content, so the
// bundles differ only in that text.
std::string bundleBytes(const std::string& marker) {
    auto bytes = platform::net::AssetBundleWriter()
                     .add("Banner", platform::net::AssetKind::Data, std::string_view(marker))
                     .finish();
    return std::string(bytes.begin(), bytes.end());
}

// Repeats one digit 32 times to fill the 128 bits. The result is dereferenced unchecked, so pass
// only a hexadecimal digit.
Hash128 hash(char digit) {
    return *Hash128::parse(std::string(32, digit));
}

class AssetBundleLoaderTest : public ::testing::Test {
  protected:
    // Declared first and therefore destroyed last: the directory outlasts the engine and the
    // server.
    platform::testing::ScopedUserDir cacheDir{platform::testing::UserDir::Cache};
    TestServer server;  // outlives the engine, whose kept connections would hold up its stop
    platform::RealClock clock;
    platform::Engine engine{clock};
    // Captured while the fixture is constructed, before SetUp overwrites the global.
    std::string savedBase = GameConfig::Asset_Server_Url;
    // Number of 503 answers still to give, shared by the three working routes. Atomic, so a
    // handler can count it down on whichever thread serves the request.
    std::atomic<int> failuresLeft{0};

    void SetUp() override {
        for (const char* name : {kHeader, kThame01, kThame02}) {
            server.route("GET", path(name),
                         [this, name](const ServedRequest&, ServedResponse& res) {
                             // fetch_sub returns the value before the subtraction. Starting from
                             // 2, the requests see 2, 1 and 0: two fail and the third is served.
                             // Later ones see negative numbers and are served too, until a test
                             // sets the counter again.
                             if (failuresLeft.fetch_sub(1) > 0) {
                                 res.status = 503;
                                 res.body = "busy";
                                 return;
                             }
                             res.body = bundleBytes(name);
                         });
        }
        // This route ignores the counter and never succeeds, for the tests of a final failure.
        server.route("GET", path(kThame03),
                     [](const ServedRequest&, ServedResponse& res) { res.status = 404; });
        server.start();
        // The slash is needed because the loader appends the directory name straight to the base.
        GameConfig::Asset_Server_Url = server.baseUrl() + "/";
    }
    // The address is a process-wide setting, so leaving it changed would leak into later tests.
    void TearDown() override { GameConfig::Asset_Server_Url = savedBase; }

    // Spells out the expected path independently of the loader, so a change in its address format
    // makes the routes miss.
    static std::string path(const std::string& name) {
        return std::string("/") + kDir + "/" + lower(name) + ".asset";
    }
    int requests(const std::string& name) const { return server.requestCount(path(name)); }

    // Ticks the engine until the stream completes or fails, then returns what was received. Tests
    // look at the error or the values afterwards.
    template <class T>
    std::shared_ptr<Received<T>> finish(const platform::rx::Observable<T>& stream) {
        return platform::rx::testing::receiveToEnd(engine, stream);
    }
    static std::string marker(const Bundle& bundle) {
        auto asset = bundle ? bundle->loadAsset("Banner") : nullptr;
        return asset ? asset->text() : "<none>";
    }
};

TEST_F(AssetBundleLoaderTest, DownloadAddressCarriesTheCrcOnlyWhenAsked) {
    const std::string base = GameConfig::Asset_Server_Url + kDir;
    struct Case {
        std::uint32_t crc;
        std::string expected;
    };
    // The two large values guard against a signed conversion: 2147483648 would print as
    // -2147483648 and 4294967295 as -1. Zero checks that the query is not dropped for it.
    for (const Case& c :
         {Case{305, "/bf50d5e661106d0abe925af3c2e6f7e7.asset?crc=305"},
          Case{0, "/bf50d5e661106d0abe925af3c2e6f7e7.asset?crc=0"},
          Case{2147483648u, "/bf50d5e661106d0abe925af3c2e6f7e7.asset?crc=2147483648"},
          Case{4294967295u, "/bf50d5e661106d0abe925af3c2e6f7e7.asset?crc=4294967295"}})
        EXPECT_EQ(AssetBundleLoader::GetDownloadUrl(kHeader, c.crc), base + c.expected) << c.crc;

    platform::LogCapture log;
    EXPECT_EQ(AssetBundleLoader::GetDownloadUrl(kHeader),
              base + "/bf50d5e661106d0abe925af3c2e6f7e7.asset");
    // The hash in the log is taken from the name as passed, in upper case, and not from the
    // lowered file name.
    EXPECT_TRUE(
        log.contains("Name: BF50D5E661106D0ABE925AF3C2E6F7E7, Hash: "
                     "938ef77ae27a756ae76239749534372e"));
}

TEST_F(AssetBundleLoaderTest, AnyNameGetsAnAddressAndStaysOneFileName) {
    const std::string base = GameConfig::Asset_Server_Url + kDir + "/";
    const struct {
        std::string name;
        // Dots pass unchanged while slashes are escaped, so ".." cannot climb a directory. The
        // last case holds a two-byte UTF-8 letter, which becomes one escape per byte, and a
        // percent sign, which must itself be escaped.
        std::string file;
    } cases[] = {
        {"Header", "header.asset"},
        {"bf50d5e661106d0abe925af3c2e6f7e7", "bf50d5e661106d0abe925af3c2e6f7e7.asset"},
        {"", ".asset"},
        {"../../etc/passwd", "..%2F..%2Fetc%2Fpasswd.asset"},
        {"BF50D5E661106D0ABE925AF3C2E6F7E7?x=1#y",
         "bf50d5e661106d0abe925af3c2e6f7e7%3Fx%3D1%23y.asset"},
        {"a b%\xc3\xa9", "a%20b%25%C3%A9.asset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture log;
        EXPECT_EQ(AssetBundleLoader::GetDownloadUrl(c.name), base + c.file);
        EXPECT_EQ(AssetBundleLoader::GetDownloadUrl(c.name, 7), base + c.file + "?crc=7");
        // The log keeps the raw name; only the address is encoded.
        EXPECT_TRUE(log.contains("Name: " + c.name +
                                 ", Hash: " + Corvane::Runtime::Cryptography::Cipher::md5(c.name)));
    }
}

TEST_F(AssetBundleLoaderTest, ANameTheCacheCannotKeepFailsWithoutTouchingAFile) {
    for (const std::string name :
         {"../../etc/passwd", "", "BF50D5E661106D0ABE925AF3C2E6F7E7?x=1"}) {
        // Three attempts are allowed, yet the empty request list checked below shows that none of
        // them reached the server.
        auto got = finish(AssetBundleLoader::StartCacheOrDownload(name, hash('1'), 0, 3, true));
        EXPECT_TRUE(platform::rx::testing::IsError<WebRequestErrorException>(got->error)) << name;
        EXPECT_TRUE(got->values.empty());
    }
    EXPECT_TRUE(server.requests().empty());
    // Passes both when the cache folder was never created and when it exists but is empty.
    EXPECT_FALSE(std::filesystem::exists(cacheDir.path() / "AssetBundles") &&
                 !std::filesystem::is_empty(cacheDir.path() / "AssetBundles"));
}

TEST_F(AssetBundleLoaderTest, NothingIsSentBeforeSubscription) {
    auto stream = AssetBundleLoader::StartCacheOrDownload(kHeader, hash('1'), 0, 3, true);
    // A few frames give an eager download time to show itself. The stream is then subscribed to
    // prove it was usable all along.
    for (int i = 0; i < 5; ++i)
        engine.tick();
    EXPECT_EQ(requests(kHeader), 0);
    auto got = finish(stream);
    EXPECT_EQ(marker(got->values.at(0)), kHeader);
}

TEST_F(AssetBundleLoaderTest, FailedAttemptsAreRetriedUpToTheCount) {
    // Two failures with three attempts: the last allowed one succeeds, so the count covers the
    // first try as well.
    failuresLeft = 2;
    auto ok = finish(AssetBundleLoader::StartCacheOrDownload(kHeader, hash('1'), 305, 3, true));
    ASSERT_TRUE(ok->completed);
    ASSERT_EQ(ok->values.size(), 1u);
    EXPECT_EQ(marker(ok->values[0]), kHeader);
    EXPECT_EQ(requests(kHeader), 3);
    // A retry repeats the same address, query included.
    for (const auto& r : server.requests())
        EXPECT_EQ(r.params.at("crc"), "305");

    // One failure for each attempt, so none is left to succeed. Another bundle and hash are used
    // so that neither the cached copy nor the earlier request count interferes.
    failuresLeft = 3;
    auto failed = finish(AssetBundleLoader::StartCacheOrDownload(kThame01, hash('2'), 0, 3, true));
    EXPECT_EQ(requests(kThame01), 3);
    ASSERT_TRUE(failed->error);
    EXPECT_TRUE(failed->values.empty());
    // Rethrowing is the way to reach the fields behind the exception_ptr. An exception of another
    // type would escape the catch and fail the test.
    try {
        std::rethrow_exception(failed->error);
    } catch (const WebRequestErrorException& e) {
        EXPECT_EQ(static_cast<int>(e.StatusCode()), 503);
        EXPECT_FALSE(e.Text().has_value());  // a bundle download offers no text
        EXPECT_EQ(e.ToString(), e.RawErrorMessage());
    }
}

TEST_F(AssetBundleLoaderTest, TheCacheServesAnUnchangedHashAndANewHashFetchesAnew) {
    // Loaded without the CRC query and asked for again with it: the differing address does not
    // stop the cache from answering.
    auto first = finish(AssetBundleLoader::StartCacheOrDownload(kHeader, hash('1'), 0, 3, false));
    ASSERT_EQ(first->values.size(), 1u);
    EXPECT_EQ(requests(kHeader), 1);

    auto hit = finish(AssetBundleLoader::StartCacheOrDownload(kHeader, hash('1'), 0, 3, true));
    ASSERT_EQ(hit->values.size(), 1u);
    EXPECT_EQ(marker(hit->values[0]), kHeader);
    EXPECT_EQ(requests(kHeader), 1);  // no request at all

    // Same name, other hash: the stored copy no longer counts and a second request goes out.
    auto renewed = finish(AssetBundleLoader::StartCacheOrDownload(kHeader, hash('2'), 0, 3, true));
    ASSERT_EQ(renewed->values.size(), 1u);
    EXPECT_EQ(requests(kHeader), 2);
}

TEST_F(AssetBundleLoaderTest, ACorruptedCacheFileIsDownloadedAgain) {
    finish(AssetBundleLoader::StartCacheOrDownload(kHeader, hash('1'), 0, 3, true));
    ASSERT_EQ(requests(kHeader), 1);
    const auto file = platform::net::BundleCache().pathFor(lower(kHeader), hash('1'));
    ASSERT_TRUE(std::filesystem::exists(file));
    {
        // The inner scope closes the stream, so the bad content is on disk before the next load
        // reads it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "not a bundle";
    }
    auto again = finish(AssetBundleLoader::StartCacheOrDownload(kHeader, hash('1'), 0, 3, true));
    ASSERT_EQ(again->values.size(), 1u);
    EXPECT_EQ(marker(again->values[0]), kHeader);
    // Exactly one more request: the broken file was rejected and the attempt went on to the
    // network. The size check then shows that the full bundle replaced the short text.
    EXPECT_EQ(requests(kHeader), 2);
    // Asking for the path again waits for the copy written behind the load.
    EXPECT_EQ(
        std::filesystem::file_size(platform::net::BundleCache().pathFor(lower(kHeader), hash('1'))),
        bundleBytes(kHeader).size());
}

TEST_F(AssetBundleLoaderTest, SeveralBundlesArriveTogetherInListOrder) {
    // The second is already cached, so it is ready first; the array keeps the list's order.
    finish(AssetBundleLoader::StartCacheOrDownload(kThame02, hash('2'), 0, 3, true));
    // The cached entry stands in the middle, so ordering by arrival would move it to the front and
    // the checks below would notice.
    std::vector<AssetBundleLoader::CacheInfo> list = {
        {kThame01, hash('1'), 7}, {kThame02, hash('2'), 8}, {kHeader, hash('3'), 4294967295u}};
    auto got = finish(AssetBundleLoader::StartCacheOrDownload(list, 3, true));
    ASSERT_TRUE(got->completed);
    ASSERT_EQ(got->values.size(), 1u);
    ASSERT_EQ(got->values[0].size(), 3u);
    EXPECT_EQ(marker(got->values[0][0]), kThame01);
    EXPECT_EQ(marker(got->values[0][1]), kThame02);
    EXPECT_EQ(marker(got->values[0][2]), kHeader);
    // Still the one request from the warm-up; the list took this bundle from the cache.
    EXPECT_EQ(requests(kThame02), 1);

    auto none = std::make_shared<Received<std::vector<Bundle>>>();
    // Subscribed directly and not through finish(), which drives the engine and would hide a
    // result that needed a frame.
    AssetBundleLoader::StartCacheOrDownload(std::vector<AssetBundleLoader::CacheInfo>{}, 3, true)
        .subscribe([none](const std::vector<Bundle>& v) { none->values.push_back(v); },
                   [none] { none->completed = true; });
    EXPECT_TRUE(none->completed);  // at once, without a frame
    ASSERT_EQ(none->values.size(), 1u);
    EXPECT_TRUE(none->values[0].empty());
}

TEST_F(AssetBundleLoaderTest, OneBundleFailingForGoodFailsTheList) {
    std::vector<AssetBundleLoader::CacheInfo> list = {{kThame01, hash('1'), 0},
                                                      {kThame03, hash('3'), 0}};  // always 404
    // Attempts are counted per bundle, so the missing one is asked for twice. The bundle that can
    // be loaded is not delivered on its own: the list gives all or an error.
    auto got = finish(AssetBundleLoader::StartCacheOrDownload(list, 2, true));
    EXPECT_TRUE(got->error);
    EXPECT_TRUE(got->values.empty());
    EXPECT_EQ(requests(kThame03), 2);
}

TEST_F(AssetBundleLoaderTest, NamedAssetsAreLoadedAndOutliveTheUnloadedBundle) {
    auto got = finish(AssetBundleLoader::StartCacheOrDownload(kHeader, hash('1'), 0, 3, true));
    ASSERT_EQ(got->values.size(), 1u);
    Bundle bundle = got->values[0];

    // The runner object appears with the first asset load; downloading a bundle does not create
    // it.
    EXPECT_EQ(engine.find("TaskRunner"), nullptr);
    // A name the bundle does not hold gives null and no exception.
    EXPECT_EQ(AssetBundleLoader::Download(bundle, "Wallpaper_1"), nullptr);
    auto kept = AssetBundleLoader::Download(bundle, "Banner");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(bundle->loaded());
    // The load's waiting routine ran on the TaskRunner and ended with the load.
    EXPECT_NE(engine.find("TaskRunner"), nullptr);
    EXPECT_EQ(engine.runningRoutineCount(), 0u);

    // Takes the same asset a second time, now unloading the bundle. Both the earlier and the new
    // pointer must keep their text afterwards.
    auto last = AssetBundleLoader::DownloadAndDelete(bundle, "Banner");
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(bundle->loaded());
    EXPECT_EQ(last->text(), kHeader);
    EXPECT_EQ(kept->text(), kHeader);
    // Once the bundle is unloaded, a name that worked before gives null.
    EXPECT_EQ(AssetBundleLoader::Download(bundle, "Banner"), nullptr);
}

TEST_F(AssetBundleLoaderTest, CleanCacheEmptiesTheBundleCache) {
    finish(AssetBundleLoader::StartCacheOrDownload(kHeader, hash('1'), 0, 3, true));
    EXPECT_TRUE(AssetBundleLoader::CleanCache());
    // The same name and hash would be a cache hit, so a second request can only come from the
    // cleared cache.
    finish(AssetBundleLoader::StartCacheOrDownload(kHeader, hash('1'), 0, 3, true));
    EXPECT_EQ(requests(kHeader), 2);
}

}  // namespace
}  // namespace Pallix
