#pragma once
// The screens the gallery puts behind or beside the shared UI: a main menu of the themes'
// banners, one sheet per theme (a wallpaper, two more, its banner, header and every icon) and
// a sheet of the app's own pieces. Each is a canvas of its own, built inactive.
#include "platform/engine/engine.h"
#include "tools/gallery/gallery_art.h"

namespace Pallix::Gallery {

platform::GameObject& buildMenu(platform::Engine& engine, const std::vector<Picture>& banners,
                                const Picture& background);
platform::GameObject& buildThemeSheet(platform::Engine& engine, int thame, const ThemeArt& art);
// The lock is shown over `icon`, the badge on `wallpaper`, as the screens lay them out.
platform::GameObject& buildPieceSheet(platform::Engine& engine, const PieceArt& art,
                                      const Picture& icon, const Picture& wallpaper);

}  // namespace Pallix::Gallery
