/*
 * Pins how the engine version is read from its text and which directory names follow from it. The
 * digests are literals, so a changed engine version or bundle name fails here.
 */
#include "app/content/engine_env.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "app/content/engine_utils.h"

namespace Pallix {
namespace {

TEST(EngineUtilsTest, VersionIsTheFirstMajorMinorOfTheText) {
    struct Case {
        const char* text;
        int major, minor;
    };
    // Only the first two numbers count: "2018.2.2f1" loses its ".2f1". In "engine 5.10b" the minor
    // number is ten, not one, and the leading word is skipped.
    for (const Case& c :
         {Case{"2018.2.2f1", 2018, 2}, Case{"2026.1.0p1", 2026, 1}, Case{"engine 5.10b", 5, 10}}) {
        auto v = EngineUtils::VersionOf(c.text);
        EXPECT_EQ(v.majorVersion(), c.major) << c.text;
        EXPECT_EQ(v.minorVersion(), c.minor) << c.text;
        EXPECT_EQ(v.componentCount(), 2) << c.text;
    }
    EXPECT_EQ(EngineUtils::Version().toString(), "2026.1");
    // The first three contain no number, dot, number sequence; the last one does, but its major
    // number is too large to fit.
    for (const char* bad : {"", "2026", "v.1", "99999999999.1"})
        EXPECT_THROW(EngineUtils::VersionOf(bad), std::invalid_argument) << bad;
}

TEST(EngineEnvTest, DirectoryNameIsTheDigestOfBundleTargetAndEngineVersion) {
    // MD5 of "Pallix2_Engine_Android_2026_1" and of "Pallix2_Engine_iOS_2026_1".
    EXPECT_EQ(EngineEnv::AssetBundleDirectoryName(), "7cfa323e680124ba86d70b73667a224f");
    EXPECT_EQ(EngineEnv::getAssetBundleDirectoryName("iOS"), "4adaceccac9af2517735ffd0a82d0623");
    EXPECT_EQ(EngineEnv::AssetBundleDirectoryPath(),
              "Assets/../AssetBundles/7cfa323e680124ba86d70b73667a224f");
    EXPECT_EQ(EngineEnv::ScriptsDirectoryPath(), "Assets/@Pallix2/Scripts");
}

}  // namespace
}  // namespace Pallix
