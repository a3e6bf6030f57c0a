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
    // The cached bottom layer (base_layer.h): how many entries it holds (0: none), the pixels
    // copied from it instead of painted (counted in paintedPixels too), the pixels stored into
    // it, and whether this frame made it anew.
    int layerEntries = 0;
    std::int64_t layerCopiedPixels = 0;
    std::int64_t layerStoredPixels = 0;
    bool layerMade = false;
};

}  // namespace platform::render
