/*
 * Checks the fade levels, scene loads and engine changes of the transition manager, and the
 * reading of its configuration. A hand-stepped clock makes each fade level a matter of arithmetic:
 * a test advances it, ticks the engine once or more and compares the level. Each registered scene
 * creates one named object, so finding "b" tells that scene B was really loaded.
 */
#include "platform/transition/scene_transition_manager.h"

#include <optional>

#include <gtest/gtest.h>

namespace platform::transition {
namespace {

class SceneTransitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.scenes().registerScene("A", [](Engine& e) { e.createObject("a"); });
        engine.scenes().registerScene("B", [](Engine& e) { e.createObject("b"); });
    }
    // One tick covers the whole step, however long, so a fade can be sampled at exact fractions.
    void frame(double s) {
        clock.advanceSeconds(s);
        engine.tick();
    }
    ManualClock clock;
    Engine engine{clock};
};

// A screen shown for the first time fades in from the transition colour, eased out; that is
// no scene change, and a scene change asked for meanwhile fades out from where it got to.
TEST_F(SceneTransitionTest, AScreenFadesInEasedAndAChangeMeanwhileFadesOutFromThere) {
    SceneTransitionManager manager(SceneConfiguration::parse(
        R"({"Name":"Test","Scenes":["A","B"],"DefaultTransition":{"FadeOutSeconds":1,"FadeInSeconds":0.5}})"));
    manager.fadeIn(1);
    EXPECT_FLOAT_EQ(manager.fadeLevel(), 1.f);
    EXPECT_FALSE(manager.transitioning());
    frame(0.5);
    EXPECT_FLOAT_EQ(manager.fadeLevel(), 0.25f);  // (1 - 0.5)^2: more than half shown
    frame(0.5);
    EXPECT_FLOAT_EQ(manager.fadeLevel(), 0.f);
    // The fade has ended and removed its hook; a further frame must not bring it back.
    frame(0.1);
    EXPECT_FLOAT_EQ(manager.fadeLevel(), 0.f);

    manager.fadeIn(1);
    frame(0.5);
    // The level is 0.25 here and the fade-out lasts 1 second, so its start is set 0.25 seconds in
    // the past and the level goes on without a jump.
    manager.loadScene("B");
    EXPECT_TRUE(manager.transitioning());
    frame(0.25);
    EXPECT_FLOAT_EQ(manager.fadeLevel(), 0.5f);  // from 0.25, a quarter of the fade-out on
    EXPECT_EQ(engine.find("b"), nullptr);
    // The fade-out now stands at 0.25 + 0.25 + 0.5 = 1, full cover, which is when the scene is
    // loaded.
    frame(0.5);
    EXPECT_NE(engine.find("b"), nullptr);
    frame(0.25);
    EXPECT_FLOAT_EQ(manager.fadeLevel(), 0.5f);  // the scene's own fade-in, linear
    frame(0.25);
    EXPECT_FALSE(manager.transitioning());
}

TEST_F(SceneTransitionTest, FadesOutLoadsThenFadesIn) {
    SceneTransitionManager manager(SceneConfiguration::parse(
        R"({"Name":"Test","Scenes":["A","B"],"DefaultTransition":{"FadeOutSeconds":0.5,"FadeInSeconds":0.5}})"));
    auto progress = std::make_shared<LevelProgress>("Test");
    manager.setLevelProgress(progress);
    manager.loadScene("B");
    EXPECT_TRUE(manager.transitioning());
    frame(0.25);
    EXPECT_FLOAT_EQ(manager.fadeLevel(), 0.5f);
    EXPECT_EQ(engine.find("b"), nullptr);
    frame(0.25);
    EXPECT_FLOAT_EQ(manager.fadeLevel(), 1.f);
    EXPECT_NE(engine.find("b"), nullptr);  // loaded at the end of the covered frame
    EXPECT_EQ(progress->entered(), std::vector<std::string>{"B"});
    // The fade-in counts from the covered frame, so its 0.5 seconds end exactly here.
    frame(0.5);
    EXPECT_FALSE(manager.transitioning());
    EXPECT_FLOAT_EQ(manager.fadeLevel(), 0.f);
}

TEST(SceneTransitionEngines, AnEngineMadeWhereTheLastOneWasStartsAfresh) {
    // Declared before the engine, the manager outlives both engines, and its destructor must cope
    // with the last one being gone already.
    SceneTransitionManager manager(SceneConfiguration::parse(
        R"({"Name":"Test","Scenes":["A","B"],"DefaultTransition":{"FadeOutSeconds":0.5,"FadeInSeconds":0.5}})"));
    ManualClock clock;
    std::optional<Engine> engine;
    auto makeEngine = [&] {
        engine.emplace(clock);
        engine->scenes().registerScene("A", [](Engine& e) { e.createObject("a"); });
        engine->scenes().registerScene("B", [](Engine& e) { e.createObject("b"); });
    };
    auto run = [&](double seconds) {
        // A quarter second makes 15 frames, about half of the 0.5 second fade-out.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            clock.advanceSeconds(1.0 / 60);
            engine->tick();
        }
    };
    makeEngine();
    manager.loadScene("B");
    run(0.25);
    ASSERT_GT(manager.fadeLevel(), 0.f);  // gone in the middle of its fade

    // The optional builds its engine in the same storage each time, so the address cannot tell the
    // two apart; only the serial can.
    const Engine* old = &*engine;
    engine.reset();
    makeEngine();
    ASSERT_EQ(&*engine, old);  // the same address, as a heap often hands back
    EXPECT_FLOAT_EQ(manager.fadeLevel(), 0.f);
    EXPECT_FALSE(manager.transitioning());

    // Attaching to the new engine drops the old stage and hook. The two fades take about 1 second
    // together, and 1.1 leaves a few frames to spare.
    manager.loadScene("B");
    run(1.1);
    EXPECT_NE(engine->find("b"), nullptr);
    EXPECT_FALSE(manager.transitioning());
}

TEST_F(SceneTransitionTest, UnknownSceneIsRefused) {
    SceneTransitionManager manager(SceneConfiguration::parse(R"({"Name":"T","Scenes":["A"]})"));
    // The engine's registered scenes decide this, not the configuration's list, and the check
    // comes before any state changes.
    EXPECT_THROW(manager.loadScene("Nowhere"), std::invalid_argument);
    EXPECT_FALSE(manager.transitioning());
}

TEST(SceneConfigurationTest, MalformedConfigurationsAreNamedErrors) {
    // In order: empty text, cut-off JSON, no name, a scene that is not a string, a negative
    // duration and a colour with two parts.
    for (const char* bad : {"", "{", R"({"Scenes":[]})", R"({"Name":"x","Scenes":[1]})",
                            R"({"Name":"x","Scenes":[],"DefaultTransition":{"FadeInSeconds":-1}})",
                            R"({"Name":"x","Scenes":[],"DefaultTransition":{"Color":[1,2]}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SceneConfiguration::parse(bad), ConfigurationError);
    }
}

TEST(SceneConfigurationTest, ShippedConfigurationNamesTheFourScenes) {
    auto config = SceneConfiguration::load("Configurations");
    // Reads the real asset, and the vectors compare in order, so reordering the scenes fails here
    // too.
    EXPECT_EQ(config.name, "Pallix");
    EXPECT_EQ(config.scenes,
              (std::vector<std::string>{"Startup", "MainMenu", "ThameMenu", "Settings"}));
}

}  // namespace
}  // namespace platform::transition
