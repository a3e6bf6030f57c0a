/*
 * Runs the scene change and the start-up component on a real engine whose clock the tests move by
 * hand. Nothing happens between ticks, so each test advances the clock and ticks until the
 * transition has done its work.
 */
#include "app/core/game_environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/core/application_initializer.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Pallix {
namespace {

TEST(GameEnvironmentTest, ResetRecordsThePreviousSceneAndLoadsTheMainMenu) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    // Each scene creates one object bearing its own name, so finding that object tells that the
    // scene is loaded.
    for (const char* name : {"Startup", "MainMenu", "ThameMenu"})
        engine.scenes().registerScene(name, [name](platform::Engine& e) { e.createObject(name); });
    auto& env = GameEnvironment::Instance();
    EXPECT_EQ(&env, &GameEnvironment::Instance());
    env.reset("ThameMenu");
    // Stops as soon as the scene's object exists, and gives up after 60 frames, one second.
    for (int i = 0; i < 60 && !engine.find("ThameMenu"); ++i) {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
    ASSERT_NE(engine.find("ThameMenu"), nullptr);
    env.reset();
    // Checked before any tick: the name is recorded by the request, not by the finished load.
    EXPECT_EQ(env.PrevSceneName(), "ThameMenu");
    // Two full seconds without an early exit, so that the transition also ends and transitioning()
    // turns false.
    for (int i = 0; i < 120; ++i) {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
    EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(engine.find("ThameMenu"), nullptr);
    EXPECT_FALSE(env.SceneManager().transitioning());
    EXPECT_EQ(env.SceneManager().levelProgress()->name(), "Pallix");
}

TEST(ApplicationInitializerTest, SetsTheFrameRateAndTheLogSwitchOfTheRun) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    ::unsetenv("PALLIX_LOG");
    engine.createObject("Init").addComponent<ApplicationInitializer>();
    EXPECT_EQ(engine.targetFrameRate(), 60);
    EXPECT_EQ(platform::Log::enabled(), platform::Application::isDebugBuild());
    // The environment's word goes before the build's default, both ways.
    for (const char* setting : {"0", "1"}) {
        ::setenv("PALLIX_LOG", setting, 1);
        engine.createObject("Init").addComponent<ApplicationInitializer>();
        EXPECT_EQ(platform::Log::enabled(), *setting == '1') << setting;
    }
    ::unsetenv("PALLIX_LOG");
    platform::Log::setEnabled(true);
}

}  // namespace
}  // namespace Pallix
