#include "toolkit/ui/gui_extention.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace Corvane::Runtime::UI {
namespace {

TEST(GUIExtentionTest, MakeRectMeasuresFractionsOfTheScreen) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    engine.screen().setResolution(1080, 1920);
    EXPECT_EQ(GUIExtention::makeRect(0, 0.15f, 0.5f, 0.15f), (platform::Rect{0, 288, 540, 288}));
    engine.screen().setResolution(540, 960);
    EXPECT_EQ(GUIExtention::makeRect(0.5f, 0.5f, 0.25f, 1), (platform::Rect{270, 480, 135, 960}));
}

}  // namespace
}  // namespace Corvane::Runtime::UI
