#pragma once
// Tiny movies for the tests, made with the ffmpeg command-line tool in a directory of the
// test's (a platform::testing::TempDir).

#include <filesystem>
#include <string>

#include "platform/render/image.h"

namespace platform::media::testing {

// 64 x 48 at 10 frames a second for 1.5 s: red for 0.5 s, then lime, then blue, with a
// 440 Hz tone unless `withSound` is false. `faststart` puts the index before the pictures.
std::filesystem::path makeColourMovie(const std::filesystem::path& dir, const std::string& name,
                                      bool withSound = true, bool faststart = false);

// `width` x `height`, five frames at 10 a second: red on the left half, blue on the right.
std::filesystem::path makeSplitMovie(const std::filesystem::path& dir, const std::string& name,
                                     int width, int height);

// "red", "lime", "blue" or "other": the colour at the centre of `image`.
std::string centreColour(const render::Image& image);
// The same for the pixel at (x, y).
std::string colourAt(const render::Image& image, int x, int y);

}  // namespace platform::media::testing
