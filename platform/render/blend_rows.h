#pragma once
// The inner loop of blendFill: one row of RGBA32 pixels blended with a flat colour,
//   byte = byte * keep / 255 (rounded as SDL's software renderer rounds) + add[byte % 4]
// in a plain form and in the vector forms of the machine (SSE2 and AVX2 on x86-64, NEON on
// arm64). Every form leaves exactly the plain form's bytes, at any width and alignment.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::render {

// `row`: `pixels` pixels (4 bytes each, no alignment asked); `keep` = 255 - alpha (0..254);
// `add`: the colour's premultiplied bytes, r g b a.
using BlendRow = void (*)(std::uint8_t* row, std::size_t pixels, std::uint16_t keep,
                          const std::uint8_t add[4]);

struct BlendRowForm {
    const char* name;
    BlendRow blend;
};

// Every form this machine can run, the plain one first.
const std::vector<BlendRowForm>& blendRowForms();
// The fastest of them, chosen once at the first call.
BlendRow fastestBlendRow();

}  // namespace platform::render
