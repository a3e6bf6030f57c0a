/*
 * Converts points between screen pixels and a virtual canvas of a chosen size. The scale is taken
 * from the heights alone; the width serves only to centre the canvas horizontally, with the
 * difference shared equally between left and right. The overloads taking Pixels look the size up
 * with GetSize and pass it on to those taking width and height.
 */
#include "toolkit/extensions/camera_extensions.h"

namespace Corvane::Runtime::Extensions {

// The first entry whose value is not below the given one wins, so the table must stay in ascending
// order of value. A value lying between two entries gets the later one's size.
void CameraExtensions::GetSize(Pixels pixels, float& width, float& height) {
    struct Canvas {
        Pixels last;  // the highest value that selects it
        float width, height;
    };
    static constexpr Canvas table[] = {
        {Pixels::w320x480, 320, 480},     {Pixels::w640x960, 640, 960},
        {Pixels::w640x1136, 640, 1136},   {Pixels::w750x1334, 750, 1334},
        {Pixels::w1080x1920, 1080, 1920}, {Pixels::w1125x2436, 1125, 2436},
        {Pixels::w768x1024, 768, 1024},   {Pixels::w1536x2048, 1536, 2048},
    };
    // Set before any return, so both outputs are filled for negative values and for those beyond
    // the last entry too.
    width = 320;
    height = 480;
    auto value = static_cast<std::int32_t>(pixels);
    if (value < 0) return;
    for (const Canvas& c : table)
        if (value <= static_cast<std::int32_t>(c.last)) {
            width = c.width;
            height = c.height;
            return;
        }
}

// Canvas units per screen pixel: a canvas height of 960 on a 1920-pixel screen gives 0.5. The
// camera's pixel height must not be zero.
float CameraExtensions::GetRatio(const Camera& camera, float height) {
    return height / static_cast<float>(camera.pixelHeight());
}

// The spare width of both sides together, in canvas units. It is negative when the canvas is wider
// than the scaled screen: 1080 x 1920 pixels with a 640 x 960 canvas gives 540 - 640 = -100.
float CameraExtensions::GetMargin(const Camera& camera, float width, float height) {
    return static_cast<float>(camera.pixelWidth()) * GetRatio(camera, height) - width;
}

platform::Vector2 CameraExtensions::ScreenToScalePoint(const Camera& camera, Vector2 position,
                                                       float height) {
    float r = GetRatio(camera, height);
    return {position.x * r, position.y * r};
}

platform::Vector2 CameraExtensions::ScaleToScreenPoint(const Camera& camera, Vector2 position,
                                                       float height) {
    // Divides by the same ratio that ScreenToScalePoint multiplies by, so height must not be zero.
    float r = GetRatio(camera, height);
    return {position.x / r, position.y / r};
}

platform::Vector2 CameraExtensions::ScreenToVirtualPoint(const Camera& camera, Vector2 position,
                                                         float width, float height) {
    Vector2 s = ScreenToScalePoint(camera, position, height);
    // Half the margin lies to the left of the canvas. With the margin of -100 above, the screen's
    // centre (540, 960) scales to (270, 480) and becomes (320, 480), the canvas centre.
    return {s.x - GetMargin(camera, width, height) / 2, s.y};
}

platform::Vector2 CameraExtensions::ScreenToVirtualPoint(const Camera& camera, Vector2 position,
                                                         Pixels pixels) {
    float w, h;
    GetSize(pixels, w, h);
    return ScreenToVirtualPoint(camera, position, w, h);
}

platform::Vector2 CameraExtensions::VirtualToScreenPoint(const Camera& camera, Vector2 position,
                                                         float width, float height) {
    // Undoes ScreenToVirtualPoint in reverse order: the margin is in canvas units, so it is added
    // before the division. (320, 480) becomes (270, 480) and then (540, 960).
    return ScaleToScreenPoint(
        camera, {position.x + GetMargin(camera, width, height) / 2, position.y}, height);
}

platform::Vector2 CameraExtensions::VirtualToScreenPoint(const Camera& camera, Vector2 position,
                                                         Pixels pixels) {
    float w, h;
    GetSize(pixels, w, h);
    return VirtualToScreenPoint(camera, position, w, h);
}

}  // namespace Corvane::Runtime::Extensions
