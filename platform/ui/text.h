#pragma once
// A text widget's content and look. UTF-8 text; "\n" breaks lines.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"

namespace platform::ui {

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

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

class Text : public Component {
  public:
    std::string text;
    int fontSize = 40;
    Color color{};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
};

}  // namespace platform::ui
