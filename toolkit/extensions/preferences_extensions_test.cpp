/*
 * Checks boolean helpers that bypass the cache of Preferences, by comparing them with the
 * preference store itself and with what Preferences still returns. The fixture holds a
 * FreshPreferences for the length of each test.
 */
#include "toolkit/extensions/preferences_extensions.h"

#include <gtest/gtest.h>

#include "platform/prefs/preference_store.h"
#include "toolkit/preferences.h"
#include "toolkit/testing/fresh_preferences.h"

namespace Corvane::Runtime::Extensions {
namespace {

using platform::prefs::PreferenceStore;

class PreferencesExtensionsTest : public ::testing::Test {
  protected:
    Corvane::Runtime::testing::FreshPreferences fresh;
};

TEST_F(PreferencesExtensionsTest, ReadsAndWritesTheStoreDirectly) {
    EXPECT_FALSE(PreferencesExtensions::GetBool("b"));
    PreferencesExtensions::SetBool("b", true);
    EXPECT_EQ(PreferenceStore::shared().findInt("b"), 1);
    EXPECT_TRUE(PreferencesExtensions::GetBool("b"));

    // Writes even when the store already holds the value: there is no cache to compare with.
    const auto writes = PreferenceStore::shared().writeCount();
    PreferencesExtensions::SetBool("b", true);
    EXPECT_EQ(PreferenceStore::shared().writeCount(), writes + 1);

    // Written around the helper, since SetBool stores just 1 or 0.
    PreferenceStore::shared().setInt("two", 2);
    EXPECT_FALSE(PreferencesExtensions::GetBool("two"));
}

TEST_F(PreferencesExtensionsTest, PreferencesKeepsItsCachedValueUntilClearOrDeleteKey) {
    EXPECT_TRUE(Preferences::GetBool("flag", true));
    PreferencesExtensions::SetBool("flag", false);
    // The first read cached the default true, which hides the 0 just stored.
    EXPECT_TRUE(Preferences::GetBool("flag", true));
    Preferences::Clear();
    // With true as the default, false can come only from the stored 0, so Clear drops the cache
    // without erasing the stored value.
    EXPECT_FALSE(Preferences::GetBool("flag", true));

    EXPECT_FALSE(Preferences::GetBool("other", false));
    PreferencesExtensions::SetBool("other", true);
    EXPECT_FALSE(Preferences::GetBool("other", false));
    Preferences::DeleteKey("other");
    EXPECT_FALSE(Preferences::HasKey("other"));
    EXPECT_FALSE(Preferences::GetBool("other", false));
}

}  // namespace
}  // namespace Corvane::Runtime::Extensions
