#pragma once
// The inner loops of blend_fill.h, each in a plain form and in the vector forms of the machine
// (SSE2 and AVX2 on x86-64, NEON on arm64). Every form leaves exactly the plain form's bytes,
// at any width and alignment.
// - a row of RGBA32 pixels blended with a flat colour,
//     byte = byte * keep / 255 (rounded as SDL's software renderer rounds) + add[byte % 4];
// - a row blended with a colour through a coverage mask (shapes and soft shadows), each
//   pixel's alpha a = mask alpha * colour alpha / 255, rounded:
//     byte = (colour byte * a + byte * (255 - a) + 127) / 255, the alpha's colour byte 255;
// - a row blended with a row of pictures' pixels (the painter's copies), each source byte first
//   modulated, s = (source byte * modulate byte + 127) / 255, then blended as the mask form
//   blends its colour, with a = the modulated source alpha.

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

// `row`: `pixels` pixels; `mask`: as many RGBA pixels, whose alpha is the coverage; `color`:
// r g b a, not premultiplied.
using BlendMaskRow = void (*)(std::uint8_t* row, const std::uint8_t* mask, std::size_t pixels,
                              const std::uint8_t color[4]);

struct BlendMaskRowForm {
    const char* name;
    BlendMaskRow blend;
};

const std::vector<BlendMaskRowForm>& blendMaskRowForms();
BlendMaskRow fastestBlendMaskRow();

// `row`, `source`: `pixels` pixels each, RGBA, straight alpha; `modulate`: r g b a, 255 for
// none (the tint of a copy).
using BlendCopyRow = void (*)(std::uint8_t* row, const std::uint8_t* source, std::size_t pixels,
                              const std::uint8_t modulate[4]);

struct BlendCopyRowForm {
    const char* name;
    BlendCopyRow blend;
};

const std::vector<BlendCopyRowForm>& blendCopyRowForms();
BlendCopyRow fastestBlendCopyRow();

}  // namespace platform::render
