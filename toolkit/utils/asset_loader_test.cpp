/*
 * Runs the loader against a local test server and a cache directory of its own. The fixture serves
 * two bundles whose content is their own file name, so a received bundle shows which address it
 * came from, and a counter makes the next requests answer 500. Counting requests at the server
 * tells retries and cache hits apart.
 */
#include "toolkit/utils/asset_loader.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/net/asset_bundle_writer.h"
#include "platform/net/crc32.h"
#include "platform/net/test_server.h"
#include "platform/rx/testing/stream_on_engine.h"
#include "toolkit/network/web_request_stream.h"

namespace Corvane::Runtime::Utils {
namespace {

using platform::net::Hash128;
using platform::net::testing::ServedRequest;
using platform::net::testing::ServedResponse;
using platform::net::testing::TestServer;
using Bundle = AssetLoader::Bundle;

// Written out rather than computed, so a change in how names are hashed fails the tests instead of
// moving both sides together.
constexpr const char* kHeaderFile = "bf50d5e661106d0abe925af3c2e6f7e7";  // MD5 of "Header"
constexpr const char* kThame01File = "74c8c73b74005cb2bb1d2f78304f565d";

// A bundle with one data asset, "Banner", whose text is `marker`. Equal markers must give equal
// bytes: the CRC test computes its checksum from a second build of what the server sends.
std::vector<std::uint8_t> bundleOf(const std::string& marker) {
    return platform::net::AssetBundleWriter()
        .add("Banner", platform::net::AssetKind::Data, std::string_view(marker))
        .finish();
}

// A hash of one digit repeated 32 times. The result of parse is dereferenced unchecked, so `digit`
// must be hexadecimal.
Hash128 hash(char digit) {
    return *Hash128::parse(std::string(32, digit));
}

class AssetLoaderTest : public ::testing::Test {
  protected:
    // Declared first, so the directory is in place before the server and the engine are built and
    // goes only after both are destroyed.
    platform::testing::ScopedUserDir cacheDir{platform::testing::UserDir::Cache};
    TestServer server;
    platform::RealClock clock;
    platform::Engine engine{clock};
    std::atomic<int> failuresLeft{0};

    void SetUp() override {
        for (const char* file : {kHeaderFile, kThame01File}) {
            server.route("GET", path(file),
                         [this, file](const ServedRequest&, ServedResponse& res) {
                             // fetch_sub returns the value before the subtraction: set to 2, the
                             // first two requests see 2 and 1 and fail, the third sees 0 and is
                             // served. Later requests push it below zero, which still means
                             // served.
                             if (failuresLeft.fetch_sub(1) > 0) {
                                 res.status = 500;
                                 return;
                             }
                             auto bytes = bundleOf(file);
                             res.body.assign(bytes.begin(), bytes.end());
                         });
        }
        server.start();
        // Both are static and are read while a stream is being built, so they are set before the
        // test body runs; TearDown empties them so that they do not carry over to other tests.
        AssetLoader::BaseUrl = server.baseUrl();
        AssetLoader::DirectoryName = "dir0";
    }
    void TearDown() override {
        AssetLoader::BaseUrl.clear();
        AssetLoader::DirectoryName.clear();
    }
    static std::string path(const std::string& file) { return "/dir0/" + file + ".asset"; }

    template <class T>
    std::shared_ptr<platform::rx::testing::Received<T>> finish(
        const platform::rx::Observable<T>& stream) {
        return platform::rx::testing::receiveToEnd(engine, stream);
    }
    static std::string marker(const Bundle& b) {
        return b && b->loadAsset("Banner") ? b->loadAsset("Banner")->text() : "<none>";
    }
};

TEST_F(AssetLoaderTest, TheAddressIsTheDigestOfTheReadableNameAfterAnExtraSlash) {
    // The base already ends in a slash and keeps it, so the one added by getDownloadUrl makes the
    // double slash expected below.
    AssetLoader::BaseUrl = "https://assets.example/";
    EXPECT_EQ(AssetLoader::getDownloadUrl("Header"),
              "https://assets.example//dir0/bf50d5e661106d0abe925af3c2e6f7e7.asset");
    // The largest 32-bit value: converted through a signed type it would come out as -1.
    EXPECT_EQ(AssetLoader::getDownloadUrl("Header", 4294967295u),
              "https://assets.example//dir0/bf50d5e661106d0abe925af3c2e6f7e7.asset?crc=4294967295");
    // Any name comes out as 32 hexadecimal digits.
    EXPECT_EQ(AssetLoader::getDownloadUrl("../../x?y").size(),
              AssetLoader::getDownloadUrl("Header").size());
}

TEST_F(AssetLoaderTest, TheCrcIsCheckedAgainstTheDownloadedBundle) {
    const auto bytes = bundleOf(kHeaderFile);
    const std::uint32_t crc = platform::net::crc32(bytes);
    auto ok = finish(AssetLoader::startCacheOrDownload("Header", hash('1'), crc, 3, true));
    ASSERT_EQ(ok->values.size(), 1u);
    EXPECT_EQ(marker(ok->values[0]), kHeaderFile);
    EXPECT_EQ(server.requests().at(0).params.at("crc"), std::to_string(crc));

    // Another hash keeps the first download's cache entry from answering. The address carries no
    // CRC this time, so the mismatch is found in the downloaded data. One good request and two
    // failed attempts make the three counted below.
    auto wrong = finish(AssetLoader::startCacheOrDownload("Header", hash('2'), crc + 1, 2, false));
    EXPECT_TRUE(wrong->error);
    EXPECT_TRUE(wrong->values.empty());
    EXPECT_EQ(server.requestCount(path(kHeaderFile)), 3);  // both attempts went out
}

TEST_F(AssetLoaderTest, RetriesThenServesFromTheCache) {
    // Two failures and a success use up exactly the three attempts allowed. The second call has
    // the same name and hash and leaves the count at 3, so it was answered from the cache.
    failuresLeft = 2;
    auto got = finish(AssetLoader::startCacheOrDownload({"Thame_01", hash('1'), 0}, 3, true));
    ASSERT_EQ(got->values.size(), 1u);
    EXPECT_EQ(server.requestCount(path(kThame01File)), 3);
    auto hit = finish(AssetLoader::startCacheOrDownload({"Thame_01", hash('1'), 0}, 3, true));
    EXPECT_EQ(marker(hit->values.at(0)), kThame01File);
    EXPECT_EQ(server.requestCount(path(kThame01File)), 3);
}

TEST_F(AssetLoaderTest, AListArrivesInOrderAndFailsWithAnyMember) {
    auto both = finish(AssetLoader::startCacheOrDownload(
        std::vector<AssetLoader::CacheInfo>{{"Thame_01", hash('1'), 0}, {"Header", hash('2'), 0}},
        3, true));
    ASSERT_EQ(both->values.size(), 1u);
    ASSERT_EQ(both->values[0].size(), 2u);
    EXPECT_EQ(marker(both->values[0][0]), kThame01File);
    EXPECT_EQ(marker(both->values[0][1]), kHeaderFile);

    // "Missing" has no route, so its single attempt fails. "Header" could be delivered alone, but
    // no partial list may come out.
    auto failed = finish(AssetLoader::startCacheOrDownload(
        std::vector<AssetLoader::CacheInfo>{{"Header", hash('3'), 0}, {"Missing", hash('4'), 0}}, 1,
        true));
    EXPECT_TRUE(failed->error);
    EXPECT_TRUE(failed->values.empty());
}

}  // namespace
}  // namespace Corvane::Runtime::Utils
