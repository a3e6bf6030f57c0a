#pragma once
// The sample art as loose PNG files, for looking at it and for the completion movie: every
// asset of every bundle as "<bundle>-<asset>.png" (Thame_03-Wallpaper_7.png), and the app's own
// pieces as "App-<piece>.png" (App-CardBack_3.png, App-Lock.png, App-New.png, ...).

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/content_plan.h"

namespace Pallix::Content {

// The file names written, in order. A failure throws; files already written stay.
std::vector<std::string> writeStills(const std::filesystem::path& dir,
                                     const ContentOptions& options, unsigned workers);

}  // namespace Pallix::Content
