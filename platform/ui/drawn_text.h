#pragma once
// The texts a frame draws, each with the height of its letters on the canvas: the font size
// through the transforms above it (a scaled parent shrinks it, a turned one does not). What a
// legibility check walks: only active, visible, non-empty texts are listed.

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace platform::ui {

struct DrawnText {
    const GameObject* object = nullptr;
    std::string path;  // names from the root, "StatusBoardCanvas/StatusBoard/Coin"
    std::string text;
    float height = 0;  // canvas pixels of its em
};

std::vector<DrawnText> drawnTexts(const Engine& engine);

}  // namespace platform::ui
