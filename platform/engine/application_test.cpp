/*
 * Checks the two rules that depend on the environment: where the user directories come from, and
 * when the log is on. Both tests are tables, so data and cache, and debug and release, go through
 * the same assertions.
 */
#include "platform/engine/application.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/engine/testing/temp_dir.h"

namespace platform {
namespace {

TEST(ApplicationUserDirs, CommandLineOverridesComeBeforeTheEnvironment) {
    using testing::UserDir;
    // Gives both directories a known environment value, so the expected fallback does not depend
    // on the user's own settings.
    const testing::ScopedUserDir dataEnv(UserDir::Data), cacheEnv(UserDir::Cache);
    const testing::TempDir given;
    struct Case {
        const char* which;
        void (*set)(std::filesystem::path);
        std::filesystem::path (*read)();
        const std::filesystem::path& environment;
    };
    const Case cases[] = {
        {"data", Application::setPersistentDataPath, Application::persistentDataPath,
         dataEnv.path()},
        {"cache", Application::setCachePath, Application::cachePath, cacheEnv.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        EXPECT_EQ(c.read(), c.environment);
        // Two levels that do not exist yet, so the read after the override has to create them.
        const auto dir = given.path() / c.which / "pallix";
        c.set(dir);
        EXPECT_EQ(c.read(), dir);
        ASSERT_TRUE(std::filesystem::is_directory(dir));  // made on first use, owner only
        EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        // The override lives in a static that outlasts this test, so it has to be dropped again;
        // the next line also proves the fallback returns.
        c.set({});
        EXPECT_EQ(c.read(), c.environment);
    }
}

TEST(ApplicationLog, OnInDebugBuildsUnlessTheRunSaysOtherwise) {
    // The build kind is passed in, so both kinds are checked whichever way the test was built.
    const struct {
        bool debugBuild;
        const char* setting;
        bool on;
    } cases[] = {
        {true, nullptr, true}, {false, nullptr, false}, {true, "", true},   {false, "", false},
        {false, "1", true},    {false, "yes", true},    {true, "0", false}, {false, "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.debugBuild ? "debug " : "release ") +
                     (c.setting ? c.setting : "(unset)"));
        EXPECT_EQ(Application::logWanted(c.debugBuild, c.setting), c.on);
    }
}

}  // namespace
}  // namespace platform
