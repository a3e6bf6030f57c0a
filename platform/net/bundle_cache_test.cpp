/*
 * Checks hash parsing, bundle names and the cache's files on disk. The file tests share a fixture
 * with its own temporary directory; they read bytes back through the cache and list the directory
 * separately, so that a leftover temporary file shows up. Failed writes are provoked by a
 * directory standing where the new file would go. Background writes are observed through later
 * calls that wait for them, so no test has to sleep.
 */
#include "platform/net/bundle_cache.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/testing/temp_dir.h"

namespace platform::net {
namespace {

// The upper-case half shows that parsing takes both cases, while toString() gives lower case. The
// dereference relies on the literal being exactly 32 hex digits.
const Hash128 kOld = *Hash128::parse("0123456789abcdef0123456789ABCDEF");
const Hash128 kNew = *Hash128::parse("ffffffffffffffffffffffffffffff00");

TEST(Hash128, ParsesExactly32HexDigits) {
    EXPECT_EQ(kOld.toString(), "0123456789abcdef0123456789abcdef");
    // Besides the empty string: 31 digits, 33 digits, a letter past f, and a path fragment.
    for (const char* bad :
         {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0",
          "0123456789abcdef0123456789abcdeg", "../456789abcdef0123456789abcdef"})
        EXPECT_FALSE(Hash128::parse(bad)) << bad;
    // The version number fills the last four bytes, highest first, and the rest stays zero.
    EXPECT_EQ(Hash128::fromVersion(0x01020304).toString(), "00000000000000000000000001020304");
}

TEST(BundleCache, TakesItsNameFromTheAddressAndRefusesAnythingElse) {
    struct Case {
        const char* url;
        std::optional<std::string> name;
    };
    // The name ends at the first dot, so "..%2Fetc.asset" and ".asset" leave an empty one, while
    // "na-me" fails on its hyphen.
    const Case cases[] = {
        {"https://h/dir/BF50D5E661106D0ABE925AF3C2E6F7E7.asset?crc=305",
         "bf50d5e661106d0abe925af3c2e6f7e7"},
        {"https://h/dir/thame_01.asset#x", "thame_01"},
        {"https://h/dir/plain", "plain"},
        {"https://h/dir/", std::nullopt},
        {"https://h/dir/..%2Fetc.asset", std::nullopt},
        {"https://h/dir/na-me.asset", std::nullopt},
        {"https://h/dir/.asset", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BundleCache::nameFromUrl(c.url), c.name) << c.url;

    // pathFor() checks the name and joins the path without needing the directory, so a root that
    // does not exist will do.
    BundleCache cache("/nonexistent");
    for (const char* bad : {"", "..", "../x", "a/b", "a.b", "a b"})
        EXPECT_THROW(cache.pathFor(bad, kOld), std::invalid_argument) << bad;
    EXPECT_EQ(cache.pathFor("Header", kOld),
              std::filesystem::path("/nonexistent/header/0123456789abcdef0123456789abcdef.bundle"));
}

class BundleCacheFiles : public ::testing::Test {
  protected:
    // Must stay before cache, whose initialiser uses its path.
    platform::testing::TempDir dir;
    BundleCache cache{dir.path() / "AssetBundles"};
    // The zero in the middle would expose code that treats the bytes as a C string.
    const std::vector<std::uint8_t> bytes{1, 2, 3, 0, 255};

    std::optional<std::vector<std::uint8_t>> readBack(std::string_view name, const Hash128& hash) {
        auto found = cache.read(name, hash);
        if (!found) return std::nullopt;
        return std::vector<std::uint8_t>(found->span().begin(), found->span().end());
    }

    // Gives bare file names and leaves directories out; a missing directory yields an empty list,
    // as the error code keeps the iterator from throwing.
    std::vector<std::string> filesUnder(const std::filesystem::path& p) {
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec))
            if (e.is_regular_file()) files.push_back(e.path().filename().string());
        return files;
    }
};

TEST_F(BundleCacheFiles, StoresAWholeFileAndANewHashReplacesTheOld) {
    EXPECT_FALSE(cache.read("Header", kOld));
    cache.store("Header", kOld, bytes);
    cache.store("Other", kOld, bytes);
    // Stored as "Header" and read as "header": both spellings reach the same file.
    EXPECT_EQ(readBack("header", kOld), bytes);
    EXPECT_EQ(filesUnder(cache.root() / "header"),
              (std::vector<std::string>{kOld.toString() + ".bundle"}));  // no temporary left

    cache.store("Header", kNew, std::vector<std::uint8_t>{9});
    EXPECT_FALSE(cache.read("Header", kOld));
    EXPECT_EQ(readBack("Header", kNew), (std::vector<std::uint8_t>{9}));
    EXPECT_EQ(cache.versions("Header"), (std::vector<Hash128>{kNew}));
    EXPECT_EQ(readBack("Other", kOld), bytes);  // other bundles keep theirs
}

TEST_F(BundleCacheFiles, AFailedWriteLeavesNothingBehind) {
    cache.store("Header", kOld, bytes);
    // A directory where the new version's file would go: the rename into place fails.
    std::filesystem::create_directories(cache.pathFor("Header", kNew) / "occupied");
    EXPECT_THROW(cache.store("Header", kNew, bytes), std::runtime_error);
    // filesUnder() lists regular files, so the blocking directory does not count here, but a
    // temporary file left behind would.
    EXPECT_EQ(filesUnder(cache.root()), (std::vector<std::string>{kOld.toString() + ".bundle"}));
    EXPECT_EQ(readBack("Header", kOld), bytes);  // the old version is not given up for it
}

// Whatever was handed to the background writer is there for the next caller, even once the
// one who stored it has let go of the bytes.
TEST_F(BundleCacheFiles, EveryCallSeesTheBackgroundWritesBeforeIt) {
    cache.store("Header", kOld, bytes);
    cache.storeInBackground("Header", kNew, SharedBytes(std::vector<std::uint8_t>{7, 8}));
    // read() drains the writer before it opens the file, so the result does not depend on timing.
    EXPECT_EQ(readBack("Header", kNew), (std::vector<std::uint8_t>{7, 8}));
    EXPECT_EQ(cache.versions("Header"), (std::vector<Hash128>{kNew}));

    // Twenty versions of one name are queued, and a store removes the other versions it finds.
    // Version 19 is left at the end because the writes run in the order they were queued.
    for (int i = 0; i < 20; ++i)
        cache.storeInBackground("Other", Hash128::fromVersion(static_cast<std::uint32_t>(i)),
                                SharedBytes(std::vector<std::uint8_t>(1000, std::uint8_t(i))));
    EXPECT_EQ(cache.versions("Other"), (std::vector<Hash128>{Hash128::fromVersion(19)}));
    EXPECT_EQ(readBack("Other", Hash128::fromVersion(19)),
              std::vector<std::uint8_t>(1000, std::uint8_t(19)));

    // clear() has to wait for this write; otherwise the file could appear after the removal.
    cache.storeInBackground("Third", kOld, SharedBytes(bytes));
    EXPECT_TRUE(cache.clear());
    EXPECT_TRUE(filesUnder(dir.path()).empty());
}

TEST_F(BundleCacheFiles, AFailedBackgroundWriteIsLoggedAndLeavesNothingBehind) {
    cache.store("Header", kOld, bytes);
    std::filesystem::create_directories(cache.pathFor("Header", kNew) / "occupied");
    // Set up before the store is queued, so the warning cannot slip past it.
    LogCapture log;
    cache.storeInBackground("Header", kNew, SharedBytes(bytes));
    // Opening the blocking directory for reading can succeed, but read() accepts just regular
    // files and reports a miss.
    EXPECT_FALSE(cache.read("Header", kNew));  // waits for the write
    EXPECT_EQ(filesUnder(cache.root()), (std::vector<std::string>{kOld.toString() + ".bundle"}));
    EXPECT_TRUE(log.containsPrefix("[BundleCache] bundle cache: cannot rename into"));
    // The name is checked on the calling thread before anything is queued, so this failure is
    // thrown and not logged.
    EXPECT_THROW(cache.storeInBackground("../x", kNew, SharedBytes(bytes)), std::invalid_argument);
}

TEST_F(BundleCacheFiles, ClearRemovesEverything) {
    cache.store("Header", kOld, bytes);
    cache.store("Other", kNew, bytes);
    EXPECT_TRUE(cache.clear());
    EXPECT_TRUE(filesUnder(dir.path()).empty());
    // The root directory itself went with the first call, so this one runs on a missing path.
    EXPECT_TRUE(cache.clear());  // nothing to clear is fine
}

}  // namespace
}  // namespace platform::net
