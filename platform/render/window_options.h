#pragma once
// How the window backend opens its window.

#include <string>

namespace platform::render {

struct WindowOptions {
    std::string title = "Pallix";
    int width = 540;  // half the design canvas
    int height = 960;
    // Shrinks the window, keeping its shape, where the display has less room than that.
    bool fitToDisplay = false;
};

}  // namespace platform::render
