#include "toolkit/extensions/preferences_extensions.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/prefs/preference_store.h"
#include "toolkit/preferences.h"

namespace Corvane::Runtime::Extensions {
namespace {

namespace fs = std::filesystem;
using platform::prefs::PreferenceStore;

class PreferencesExtensionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-ext-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        if (const char* old = std::getenv("PALLIX_DATA_DIR")) previous_ = old;
        ::setenv("PALLIX_DATA_DIR", dir_.c_str(), 1);
        Preferences::Clear();
    }
    void TearDown() override {
        Preferences::Clear();
        if (previous_)
            ::setenv("PALLIX_DATA_DIR", previous_->c_str(), 1);
        else
            ::unsetenv("PALLIX_DATA_DIR");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::optional<std::string> previous_;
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

    PreferenceStore::shared().setInt("two", 2);
    EXPECT_FALSE(PreferencesExtensions::GetBool("two"));
}

TEST_F(PreferencesExtensionsTest, PreferencesKeepsItsCachedValueUntilClearOrDeleteKey) {
    EXPECT_TRUE(Preferences::GetBool("flag", true));
    PreferencesExtensions::SetBool("flag", false);
    EXPECT_TRUE(Preferences::GetBool("flag", true));
    Preferences::Clear();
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
