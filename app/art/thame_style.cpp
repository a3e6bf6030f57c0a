/*
 * Looks up the fixed palette, names and motif for a theme number. The rows sit in one constant
 * table in theme order, and the single accessor turns any int into a valid row, so callers need no
 * range check. It hands out a reference to static data that stays valid for the whole run.
 */
#include "app/art/thame_style.h"

#include <algorithm>
#include <array>

namespace Pallix::Art {
namespace {

// Row order is the theme numbering: index 0 is theme 1.
constexpr std::array<ThameStyle, kThameStyleCount> kStyles = {{
    {"そらのいろ", "SKY COLORS", Motif::Sky, rgb(0x1d3b72), rgb(0x5b8fd6), rgb(0xffe3c4),
     rgb(0xffb347)},
    {"うみのうた", "SONG OF THE SEA", Motif::Sea, rgb(0x06284a), rgb(0x1f7fa8), rgb(0xbff0f2),
     rgb(0x5ef2d6)},
    {"森のこみち", "FOREST PATH", Motif::Forest, rgb(0x0f2a1d), rgb(0x3f7a4a), rgb(0xe4f2c0),
     rgb(0xf6e27a)},
    {"まちのあかり", "CITY LIGHTS", Motif::CityLights, rgb(0x100c2a), rgb(0x3a2d74), rgb(0xffd8a8),
     rgb(0xff6fae)},
    {"はなのにわ", "FLOWER GARDEN", Motif::Flowers, rgb(0x5a2147), rgb(0xe48bb4), rgb(0xfff0f5),
     rgb(0xffcf4a)},
    {"ほしぞらのたび", "STARLIT VOYAGE", Motif::Space, rgb(0x07061a), rgb(0x3b1f6e), rgb(0xd8ccff),
     rgb(0x7ee8ff)},
    {"かたちのリズム", "SHAPES IN RHYTHM", Motif::Geometric, rgb(0x1b2233), rgb(0x3d5a80),
     rgb(0xe0fbfc), rgb(0xee6c4d)},
    {"しきのうつろい", "FOUR SEASONS", Motif::Seasons, rgb(0x2b2d42), rgb(0x8d6e97), rgb(0xfdf0e6),
     rgb(0xe85d75)},
}};

}  // namespace

// Anything below 1 is raised to 1 before the modulo, which would otherwise give a negative index.
// Theme 8 gives index 7, theme 9 wraps to 0.
const ThameStyle& thameStyle(int thame) {
    return kStyles[static_cast<std::size_t>((std::max(thame, 1) - 1) % kThameStyleCount)];
}

}  // namespace Pallix::Art
