/*
 * Moves a camera to positions with easily computed directions and checks where a free and an
 * upright billboard point after a tick.
 */
#include "toolkit/utils/billboard.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace Corvane::Runtime::Utils {
namespace {

// `direction` must have length 1, as it is compared with the rotated unit z axis.
void expectFacing(const platform::GameObject& go, platform::Vector3 direction) {
    platform::Vector3 forward = go.transform().rotation() * platform::Vector3{0, 0, 1};
    EXPECT_NEAR(forward.x, direction.x, 1e-3f);
    EXPECT_NEAR(forward.y, direction.y, 1e-3f);
    EXPECT_NEAR(forward.z, direction.z, 1e-3f);
}

TEST(BillboardTest, FacesTheMainCameraOrOnlyTurnsAboutTheVerticalAxis) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& camera = engine.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0, 10, 10});

    auto& free = engine.createObject("Free");
    free.addComponent<Billboard>();
    auto& upright = engine.createObject("Upright");
    upright.addComponent<Billboard>().EnableVerticalRoration = false;
    engine.tick();

    // From the origin, (0, 10, 10) lies along (0, 0.707, 0.707). The upright one swaps the
    // target's height for its own 0, which leaves (0, 0, 10), straight along z.
    float s = 1.f / std::sqrt(2.f);
    expectFacing(free, {0, s, s});
    expectFacing(upright, {0, 0, 1});

    camera.transform().setLocalPosition({10, 0, 0});
    engine.tick();
    expectFacing(free, {1, 0, 0});
}

}  // namespace
}  // namespace Corvane::Runtime::Utils
