/*
 * Checks the counter alone and then the scene object built on it. Both tests go up twice and down
 * three times, so that the inner steps, the edges and one surplus release are all covered. The
 * scene object test also shows that the calls fail until reset() has run.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "toolkit/utils/ref_countable_object.h"
#include "toolkit/utils/ref_countable_scene_object.h"

namespace Corvane::Runtime::Utils {
namespace {

TEST(RefCountableObjectTest, CallsTheMethodOnlyOnItsEdgesAndNeverGoesNegative) {
    RefCountableObject counter;
    int up = 0, down = 0;
    auto onUp = [&] { ++up; };
    auto onDown = [&] { ++down; };
    platform::LogCapture log;
    counter.addRef(onUp);
    counter.addRef(onUp);
    counter.release(onDown);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 0);
    // This release takes the count from 1 to 0 and runs onDown. The next one finds 0 and returns
    // early, so down stays at 1.
    counter.release(onDown);
    counter.release(onDown);
    EXPECT_EQ(down, 1);
    EXPECT_EQ(counter.RefCount(), 0);
    EXPECT_TRUE(log.contains("[RefCountable::addRef] RefCount: 1"));
    EXPECT_TRUE(log.contains("[RefCountable::release] RefCount is zero"));
}

TEST(RefCountableSceneObjectTest, ShowShowHideHideHide) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& go = engine.createObject("Overlay");
    auto& overlay = go.addComponent<RefCountableSceneObject>();
    EXPECT_THROW(overlay.show(), std::logic_error);
    overlay.reset();
    EXPECT_FALSE(go.activeSelf());
    overlay.show();
    EXPECT_TRUE(go.activeSelf());
    overlay.show();
    overlay.hide();
    EXPECT_TRUE(go.activeSelf());
    EXPECT_EQ(overlay.RefCount()->RefCount(), 1);
    overlay.hide();
    EXPECT_FALSE(go.activeSelf());
    // Capturing starts here so that the zero message can come from the surplus hide alone.
    platform::LogCapture log;
    overlay.hide();
    EXPECT_TRUE(log.contains("[RefCountable::release] RefCount is zero"));
    EXPECT_FALSE(go.activeSelf());
    EXPECT_EQ(overlay.RefCount()->RefCount(), 0);
}

}  // namespace
}  // namespace Corvane::Runtime::Utils
