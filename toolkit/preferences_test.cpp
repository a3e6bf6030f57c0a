/*
 * Drives the cached preferences and the store side by side: tests write through one and read
 * through the other, and count the store's writes to see which calls reach it. Preferences::Clear
 * stands in for a new run, as it empties the caches but not the store. One test goes further and
 * has a child process write the values that this process then reads back.
 */
#include "toolkit/preferences.h"

#include <cstdlib>
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/json/writer.h"
#include "platform/prefs/child_process.h"
#include "platform/prefs/preference_store.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/testing/fresh_preferences.h"

namespace Corvane::Runtime {
namespace {

namespace fs = std::filesystem;
using platform::json::Object;
using platform::prefs::PreferenceStore;

// Members are built in the order declared, so fresh must precede dir_, whose initializer calls it.
// The write count is noted in SetUp, after fresh is built, and writes() is the difference from
// then on.
class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override { writesBefore_ = store().writeCount(); }
    static PreferenceStore& store() { return PreferenceStore::shared(); }
    // Files written by the store during this test.
    std::uint64_t writes() const { return store().writeCount() - writesBefore_; }

    testing::FreshPreferences fresh;
    const fs::path dir_ = fresh.dataDir();
    std::uint64_t writesBefore_ = 0;
};

TEST_F(PreferencesTest, ADefaultIsCachedButIsNoStoredKey) {
    EXPECT_EQ(Preferences::GetInt("k", 5), 5);
    // The 5 comes from the cache, where the first read left its default; the new default 7 is not
    // used.
    EXPECT_EQ(Preferences::GetInt("k", 7), 5);
    EXPECT_FALSE(Preferences::HasKey("k"));

    // The cache already holds 5, so there is nothing to write.
    Preferences::SetInt("k", 5);
    EXPECT_EQ(writes(), 0u);
    EXPECT_FALSE(Preferences::HasKey("k"));
}

TEST_F(PreferencesTest, AWriteReachesTheStoreOnlyWhenTheValueChanges) {
    Preferences::SetInt("i", 3);
    Preferences::SetInt("i", 3);
    Preferences::SetFloat("f", 0.5f);
    Preferences::SetFloat("f", 0.5f);
    Preferences::SetString("s", "a");
    Preferences::SetString("s", "a");
    // One write for each key: the second call of each pair finds its value in the cache and
    // returns early.
    EXPECT_EQ(writes(), 3u);
    EXPECT_EQ(store().findInt("i"), 3);
    EXPECT_EQ(store().findFloat("f"), 0.5f);
    EXPECT_EQ(store().findString("s"), "a");
}

TEST_F(PreferencesTest, NullStrings) {
    // Missing and null are equal: nothing to write.
    Preferences::SetString("s", std::nullopt);
    EXPECT_EQ(writes(), 0u);
    // SetString cached a null through its own read, so the default given here is not used.
    EXPECT_EQ(Preferences::GetString("s", "default"), std::nullopt);

    Preferences::SetString("t", "value");
    Preferences::SetString("t", std::nullopt);
    EXPECT_EQ(Preferences::GetString("t", "default"), std::nullopt);
    // The store keeps no null: the key is gone, and a later run reads the default.
    EXPECT_FALSE(Preferences::HasKey("t"));
    // Without Clear the cached null would still hide the default.
    Preferences::Clear();
    EXPECT_EQ(Preferences::GetString("t", "default"), "default");
}

TEST_F(PreferencesTest, BooleansAreTheIntegersOneAndZero) {
    Preferences::SetBool("b", true);
    EXPECT_EQ(store().findInt("b"), 1);
    Preferences::SetBool("b", false);
    EXPECT_EQ(store().findInt("b"), 0);

    // Written straight to the store, since SetBool can only produce 1 and 0; the key exists, so
    // the default true does not apply.
    store().setInt("two", 2);
    EXPECT_FALSE(Preferences::GetBool("two", true));
    EXPECT_TRUE(Preferences::GetBool("missing", true));
}

TEST_F(PreferencesTest, AddIntStartsFromZeroAndWrapsAround) {
    Preferences::AddInt("n", 3);
    EXPECT_EQ(store().findInt("n"), 3);

    // 0x7FFFFFFF plus 1 is 0x80000000, the smallest 32-bit integer.
    Preferences::SetInt("max", std::numeric_limits<std::int32_t>::max());
    Preferences::AddInt("max", 1);
    EXPECT_EQ(store().findInt("max"), std::numeric_limits<std::int32_t>::min());
}

TEST_F(PreferencesTest, DeleteKeyAndClearMakeTheNextReadAskTheStore) {
    Preferences::SetInt("k", 4);
    Preferences::DeleteKey("k");
    EXPECT_FALSE(store().hasKey("k"));
    // The 9 shows that the cached 4 went too; otherwise this would return 4.
    EXPECT_EQ(Preferences::GetInt("k", 9), 9);

    EXPECT_EQ(Preferences::GetInt("c", 5), 5);
    // Changing the store behind the cache makes the two differ: reads give 5 until Clear, then 8.
    store().setInt("c", 8);
    EXPECT_EQ(Preferences::GetInt("c", 0), 5);
    Preferences::Clear();
    EXPECT_EQ(Preferences::GetInt("c", 0), 8);
}

TEST_F(PreferencesTest, DeleteAllEmptiesCachesAndStore) {
    Preferences::SetString("SessionId", "abc");
    Preferences::SetBool("IsApplovedLoginToSocialPlatform", true);
    Preferences::DeleteAll();
    EXPECT_FALSE(store().hasKey("SessionId"));
    EXPECT_FALSE(store().hasKey("IsApplovedLoginToSocialPlatform"));
    // Were the old values still cached, these reads would give "abc" and true.
    EXPECT_EQ(Preferences::GetString("SessionId", ""), "");
    EXPECT_FALSE(Preferences::GetBool("IsApplovedLoginToSocialPlatform", false));
}

TEST_F(PreferencesTest, JsonIsWrittenAsTextAndReadWithPascalCaseKeys) {
    // The line break, quotes and non-ASCII text check that string content comes back unchanged,
    // while the keys do not.
    const Object value{{"user_id", 7}, {"nick_name", "名前\n\"x\""}};
    Preferences::SetJson("j", value);
    EXPECT_EQ(store().findString("j"), platform::json::write(value));

    Preferences::Clear();
    const Object expected{{"UserId", 7}, {"NickName", "名前\n\"x\""}};
    EXPECT_EQ(Preferences::GetJson("j", Object{}), expected);

    // A missing key reads the default, converted the same way.
    EXPECT_EQ(Preferences::GetJson("missing", Object{{"a_b", 1}}), (Object{{"AB", 1}}));
    EXPECT_FALSE(Preferences::HasKey("missing"));
}

TEST_F(PreferencesTest, JsonOfStoredTextThatIsNoObject) {
    store().setString("text", "not json");
    store().setString("list", "[1,2]");
    // Text that does not parse gives null, while a valid document that is a list throws.
    EXPECT_EQ(Preferences::GetJson("text", Object{}), std::nullopt);
    EXPECT_THROW(Preferences::GetJson("list", Object{}), Corvane::Extensions::InvalidCastException);
}

TEST_F(PreferencesTest, ANullMapIsRefusedBeforeAnythingHappens) {
    EXPECT_THROW(Preferences::SetJson("j", std::nullopt), Corvane::Extensions::ArgumentException);
    EXPECT_THROW(Preferences::GetJson("j", std::nullopt), Corvane::Extensions::ArgumentException);
    EXPECT_EQ(writes(), 0u);
    // Nothing was cached either: a store value written now is still seen.
    store().setString("j", "{\"a\":1}");
    EXPECT_EQ(Preferences::GetString("j", std::nullopt), "{\"a\":1}");
}

TEST_F(PreferencesTest, AFailedWriteRaisesTheStoreErrorAndTheCacheKeepsTheValue) {
    // A directory under the store's file name makes writing the file fail.
    fs::create_directory(dir_ / PreferenceStore::kFileName);
    Preferences::Clear();
    try {
        Preferences::SetInt("k", 3);
        FAIL() << "the write did not fail";
    } catch (const platform::prefs::PreferenceStoreError& e) {
        EXPECT_STREQ(e.what(), "Could not store preference value");
    }
    // The cache was updated before the store threw, so it answers 3, while HasKey asks the store.
    EXPECT_EQ(Preferences::GetInt("k", 0), 3);
    EXPECT_FALSE(Preferences::HasKey("k"));
}

// The child half of ValuesSurviveARestart: only runs when started by it.
TEST(PreferencesRestart, ChildWrites) {
    if (!std::getenv("PALLIX_PREFS_TEST_CHILD")) GTEST_SKIP() << "runs as a child process only";
    Preferences::SetString("SessionId", "ab\"c\nd");
    Preferences::SetBool("IsApplovedLoginToSocialPlatform", true);
    Preferences::SetFloat("Volume", 0.25f);
}

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    // A directory this process has not opened yet, so that its reads come from the file.
    const fs::path restartDir = dir_ / "restart";
    // The child must pass, or the reads below would have nothing to find. Its environment names
    // the directory and lifts the skip in ChildWrites.
    ASSERT_EQ(platform::prefs::testing::runTestInChild(
                  "PreferencesRestart.ChildWrites",
                  {{"PALLIX_DATA_DIR", restartDir.string()}, {"PALLIX_PREFS_TEST_CHILD", "1"}}),
              0);
    // Points this process at the child's directory until the test ends; Clear then drops whatever
    // is cached, so that the reads reach the store.
    platform::testing::ScopedUserDir restarted{platform::testing::UserDir::Data, restartDir};
    Preferences::Clear();
    EXPECT_EQ(Preferences::GetString("SessionId", ""), "ab\"c\nd");
    EXPECT_TRUE(Preferences::GetBool("IsApplovedLoginToSocialPlatform", false));
    EXPECT_EQ(Preferences::GetFloat("Volume", 0.0f), 0.25f);
}

}  // namespace
}  // namespace Corvane::Runtime
