#pragma once
// What a frame of the painter cost, counted as it paints: the benchmarks and the tests read
// it, so that "nothing changed" is a measured zero, not an assumption.

#include <cstdint>

namespace platform::render {

struct PaintStats {
    std::int64_t paintedPixels = 0;  // pixels written by every clear, fill and copy, clipped
    std::int64_t damagedPixels = 0;  // the area of the frame's damage
    int drawCalls = 0;               // clears, fills and copies issued
    int damageRects = 0;             // rectangles the damage was painted in
    int measuredNodes = 0;           // entries whose bounds were measured anew
    bool presented = false;          // whether the frame reached the target at all
};

}  // namespace platform::render
