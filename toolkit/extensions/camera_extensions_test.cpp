/*
 * Checks the conversions between screen and canvas, both ways, on screens narrower than, wider
 * than and equal to the canvas's aspect. The fixture sets the screen size before it adds the
 * camera, and the tests hand that camera to the static functions.
 */
#include "toolkit/extensions/camera_extensions.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace Corvane::Runtime::Extensions {
namespace {

using C = CameraExtensions;
using platform::Vector2;

class CameraExtensionsTest : public ::testing::Test {
  protected:
    platform::Camera& cameraOf(int w, int h) {
        engine.screen().setResolution(w, h);
        return engine.createObject("Main Camera").addComponent<platform::Camera>();
    }
    void expectNear(Vector2 a, Vector2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
    // Declared before the engine because members are built in declaration order and the engine is
    // constructed from the clock.
    platform::ManualClock clock;
    platform::Engine engine{clock};
};

TEST_F(CameraExtensionsTest, TallScreenCutsTheCanvasSides) {
    auto& camera = cameraOf(1080, 2160);
    // The ratio is 1920 / 2160 = 8/9, so the screen is 1080 * 8/9 = 960 canvas units wide. The
    // canvas overhangs by (1080 - 960) / 2 = 60 a side, which puts screen x 0 at canvas x 60.
    expectNear(C::ScreenToVirtualPoint(camera, {0, 0}, 1080, 1920), {60, 0});
    expectNear(C::ScreenToVirtualPoint(camera, {540, 1080}, 1080, 1920), {540, 960});
    expectNear(C::VirtualToScreenPoint(camera, {60, 0}, 1080, 1920), {0, 0});
    expectNear(C::VirtualToScreenPoint(camera, {540, 960}, C::Pixels::w1080x1920), {540, 1080});
    expectNear(C::ScreenToScalePoint(camera, {9, 9}, 1920), {8, 8});
}

TEST_F(CameraExtensionsTest, WideScreenLeavesRoomAtTheSides) {
    auto& camera = cameraOf(1536, 2048);
    // At 1136 / 2048 the screen is 852 units wide, leaving (852 - 640) / 2 = 106 on each side.
    expectNear(C::ScreenToVirtualPoint(camera, {0, 0}, C::Pixels::w640x1136), {-106, 0});
    expectNear(C::ScreenToVirtualPoint(camera, {768, 1024}, C::Pixels::iPhone5c), {320, 568});
    expectNear(C::VirtualToScreenPoint(camera, {320, 568}, C::Pixels::w640x1136), {768, 1024});
}

TEST_F(CameraExtensionsTest, DesignSizesAndMatchingAspect) {
    struct Case {
        int value;
        float w, h;
    };
    // 29 is one past the last enumerator and -1 lies below the first, so both take the fallback
    // size.
    const Case cases[] = {{0, 320, 480},    {4, 640, 960},    {9, 640, 1136},  {14, 750, 1334},
                          {18, 1080, 1920}, {19, 1125, 2436}, {23, 768, 1024}, {28, 1536, 2048},
                          {29, 320, 480},   {-1, 320, 480}};
    for (const Case& c : cases) {
        float w = 0, h = 0;
        C::GetSize(static_cast<C::Pixels>(c.value), w, h);
        EXPECT_EQ(w, c.w) << c.value;
        EXPECT_EQ(h, c.h) << c.value;
    }
    auto& camera = cameraOf(540, 960);  // the canvas's aspect: a pure scaling
    expectNear(C::ScreenToVirtualPoint(camera, {270, 480}, 1080, 1920), {540, 960});
    expectNear(C::ScreenToVirtualPoint(camera, {0, 0}, 1080, 1920), {0, 0});
}

}  // namespace
}  // namespace Corvane::Runtime::Extensions
