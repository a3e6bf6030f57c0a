#pragma once
// The scene of one wallpaper, without any lettering: the picture the wallpaper, its icon and
// the theme's banner and background are made from. Every coordinate follows the canvas size,
// so a scene drawn small is the same picture as one drawn large.

#include "app/art/canvas.h"
#include "app/art/thame_style.h"

namespace Pallix::Content {

// Themes and cards are 1-based.
void drawScene(Art::Canvas& canvas, int thame, int card);

// Where the scene's subject sits, as a fraction of the canvas height (icons are cut there).
double sceneFocus(int thame, int card);

}  // namespace Pallix::Content
