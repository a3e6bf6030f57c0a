#include "app/ui/layout_kit.h"

#include <gtest/gtest.h>

#include "app/art/ui_art.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace Pallix::Scenes {
namespace {

// A light burst is drawn in bands and stacked: drawn here or ahead on the workers, it is the
// picture drawn whole, at a size the bands do not divide evenly.
TEST(KitLightBurst, DrawnInBandsIsThePictureDrawnWhole) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "drawn ahead" : "drawn here");
        if (ahead) Kit::prepareLightBurst(37, false);
        const Kit::Sprite burst = Kit::lightBurst(37, false);
        const platform::render::Image whole = Art::lightBurst(37, false);
        ASSERT_EQ(burst->width, whole.width);
        ASSERT_EQ(burst->height, whole.height);
        EXPECT_TRUE(burst->rgba == whole.rgba);
    }
}

}  // namespace
}  // namespace Pallix::Scenes
