#pragma once
// Converts between a camera's screen pixels and a virtual canvas of fixed design size. The
// canvas is fitted by height and centred: a screen wider than the canvas's aspect leaves room
// left and right (a positive margin), a narrower one cuts the canvas's sides (a negative one).

#include <cstdint>

#include "platform/engine/camera.h"
#include "platform/engine/math.h"

namespace Corvane::Runtime::Extensions {

struct CameraExtensions {
    // Design resolutions; the comment names the canvas each selects.
    enum class Pixels : std::int32_t {
        iPhone,
        iPhone3G,
        iPhone3GS,
        w320x480,  // 320 x 480
        iPhone4,
        iPhone4s,
        w640x960,  // 640 x 960
        iPhone5,
        iPhone5s,
        iPhone5c,
        w640x1136,  // 640 x 1136
        iPhone6,
        iPhone7,
        iPhone8,
        w750x1334,  // 750 x 1334
        iPhone6plus,
        iPhone7plus,
        iPhone8plus,
        w1080x1920,  // 1080 x 1920
        iPhoneX,
        w1125x2436,  // 1125 x 2436
        iPad,
        iPad2,
        iPadmini,
        w768x1024,  // 768 x 1024
        iPad3,
        iPadAir,
        iPadmini2,
        w1536x2048,  // 1536 x 2048
    };
    using Camera = platform::Camera;
    using Vector2 = platform::Vector2;

    static Vector2 ScreenToScalePoint(const Camera& camera, Vector2 position, float height);
    static Vector2 ScaleToScreenPoint(const Camera& camera, Vector2 position, float height);
    static Vector2 ScreenToVirtualPoint(const Camera& camera, Vector2 position, float width,
                                        float height);
    static Vector2 ScreenToVirtualPoint(const Camera& camera, Vector2 position, Pixels pixels);
    static Vector2 VirtualToScreenPoint(const Camera& camera, Vector2 position, float width,
                                        float height);
    static Vector2 VirtualToScreenPoint(const Camera& camera, Vector2 position, Pixels pixels);

    // The canvas of a design resolution; any value outside the table gives 320 x 480.
    static void GetSize(Pixels pixels, float& width, float& height);

  private:
    static float GetRatio(const Camera& camera, float height);
    static float GetMargin(const Camera& camera, float width, float height);
};

}  // namespace Corvane::Runtime::Extensions
