#pragma once
// The look of each of the eight themes: its names, its palette and the kind of scene its
// wallpapers show. The content tool draws the wallpapers from it; the app's own pieces (card
// backs, badges) take the theme's colours from it, so both agree.

#include <string_view>

#include "app/art/canvas.h"

namespace Pallix::Art {

enum class Motif { Sky, Sea, Forest, CityLights, Flowers, Space, Geometric, Seasons };

struct ThameStyle {
    std::string_view japaneseName;  // on the banner and the header
    std::string_view latinName;     // the small line beneath it
    Motif motif;
    Color deep;    // the darkest colour of the set (shade, plates)
    Color mid;     // the main colour
    Color light;   // highlights
    Color accent;  // the one bright colour (badges, glows)
};

inline constexpr int kThameStyleCount = 8;

// Themes are 1-based; numbers past 8 cycle through the eight.
const ThameStyle& thameStyle(int thame);

}  // namespace Pallix::Art
