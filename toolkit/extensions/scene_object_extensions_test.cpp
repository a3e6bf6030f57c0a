/*
 * Tests the helpers against a real engine driven by a manual clock, so delays pass without
 * waiting. Each test creates objects, calls helpers, and where the effect is deferred runs a frame
 * before checking the result. Log captures check the exact message text.
 */
#include "toolkit/extensions/scene_object_extensions.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Corvane::Runtime::Extensions {
namespace {

using S = SceneObjectExtensions;

class SceneObjectExtensionsTest : public ::testing::Test {
  protected:
    // The clock moves before the tick, so the engine sees the new time within the same call.
    void frame(double s = 1.0 / 60) {
        clock.advanceSeconds(s);
        engine.tick();
    }
    // Declared before the engine, which is built from it and is therefore destroyed first.
    platform::ManualClock clock;
    platform::Engine engine{clock};
};

TEST_F(SceneObjectExtensionsTest, SuicideDeactivatesAtOnceAndDestroysLater) {
    auto& a = engine.createObject("a");
    auto& b = engine.createObject("b");
    // Handles test false once their object is destroyed, whereas the references a and b must not
    // be used after that.
    platform::Handle<platform::GameObject> ha(a), hb(b);
    platform::LogCapture log;
    S::Suicide(a);
    S::Suicide(b, 0.5f);
    EXPECT_TRUE(log.contains("[SceneObjectExtensions::Suicide] name: a"));
    EXPECT_TRUE(log.contains("[SceneObjectExtensions::Suicide] name: b, delay: 0.5"));
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    // At 0.25 s the undelayed object is gone, while the one with a 0.5 s delay remains.
    frame(0.25);
    EXPECT_FALSE(ha);
    EXPECT_TRUE(hb);
    // 0.25 + 0.25 reaches 0.5 exactly in binary floating point, so the deadline is met without a
    // margin.
    frame(0.25);
    EXPECT_FALSE(hb);
}

TEST_F(SceneObjectExtensionsTest, HierarchyQueriesAndDestroyAllChilds) {
    auto& root = engine.createObject("root");
    auto& mid = engine.createObject("mid", &root);
    engine.createObject("leaf", &mid);
    engine.createObject("second", &root);
    // The first child of mid is leaf, so the lookup climbs two levels.
    EXPECT_EQ(&S::GetRoot(*mid.children()[0]), &root);
    EXPECT_EQ(&S::GetParent(mid), &root);
    EXPECT_THROW(S::GetParent(root), std::logic_error);
    platform::LogCapture log;
    EXPECT_EQ(S::GetChilds(root).size(), 2u);
    EXPECT_TRUE(log.contains("[SceneObjectExtensions::GetChilds] name: root, childs: 2"));
    EXPECT_TRUE(S::HasChild(root));
    S::DestroyAllChilds(root);
    frame();
    EXPECT_FALSE(S::HasChild(root));
    // Four objects were created; mid and second are destroyed directly and leaf goes with mid,
    // leaving root.
    EXPECT_EQ(engine.objectCount(), 1u);
}

TEST_F(SceneObjectExtensionsTest, InvincibleSurvivesASceneLoad) {
    engine.scenes().registerScene("Next", [](platform::Engine&) {});
    auto& keep = engine.createObject("keep");
    engine.createObject("drop");
    S::Invincible(keep);
    engine.scenes().loadScene("Next");
    frame();
    EXPECT_EQ(engine.find("keep"), &keep);
    EXPECT_EQ(engine.find("drop"), nullptr);
}

TEST_F(SceneObjectExtensionsTest, TransformShorthands) {
    auto& a = engine.createObject("a");
    auto& b = engine.createObject("b");
    S::SetPosition(a, 1, 2, 3);
    S::SetPosition(b, a);
    EXPECT_EQ(S::GetPosition(b), (platform::Vector3{1, 2, 3}));
    S::SetScale(a, 2, 3, 4);
    EXPECT_EQ(a.transform().localScale(), (platform::Vector3{2, 3, 4}));
    // Two quarter turns must add up to 180 degrees; a call that replaced the rotation would leave
    // 90.
    S::SetRotateion(a, platform::Vector3{0, 90, 0});
    S::SetRotateion(a, platform::Vector3{0, 90, 0});
    EXPECT_NEAR(platform::Quaternion::angle(a.transform().rotation(), {}), 180, 1e-3);
    S::SetRotateion(b, a);
    // acos near 1 is coarse in float: a tenth of a degree is "the same".
    EXPECT_NEAR(platform::Quaternion::angle(b.transform().rotation(), a.transform().rotation()), 0,
                0.1);
}

}  // namespace
}  // namespace Corvane::Runtime::Extensions
