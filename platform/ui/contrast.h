#pragma once
// Legibility of text colours, by the WCAG 2 formulas: relative luminance of an sRGB colour and
// the contrast ratio of two (1 to 21; body text wants at least 4.5).

#include "platform/ui/color.h"

namespace platform::ui {

// 0 (black) to 1 (white); alpha is ignored.
double relativeLuminance(Color c);
// The lighter luminance + 0.05 over the darker + 0.05.
double contrastRatio(Color a, Color b);
// `top` (straight alpha) composited over opaque `bottom`: what the eye sees.
Color over(Color top, Color bottom);

}  // namespace platform::ui
