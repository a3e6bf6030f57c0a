#pragma once
// A text widget: UTF-8 text (Japanese included), size in canvas units, colour, alignment in
// its rectangle. "\n" breaks lines; with wrap on, lines longer than the rectangle's width
// break at the last space, or between characters where there is none (Japanese). Lines that
// overflow the rectangle are still drawn.

#include <string>

#include "platform/ui/graphic.h"

namespace platform::ui {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }  // labels let taps through unless asked to catch them

    std::string text;
    int fontSize = 40;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;  // multiple of the font's line height
};

}  // namespace platform::ui
