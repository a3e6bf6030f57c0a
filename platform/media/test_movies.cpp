/*
 * Builds small movies by running the ffmpeg tool through the shell, and names the colour of a
 * pixel so tests can compare pictures as words. A failed command is recorded as a test failure,
 * but the path is still returned, so the caller carries on and may fail again when opening it.
 */
#include "platform/media/test_movies.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace platform::media::testing {

std::filesystem::path makeColourMovie(const std::filesystem::path& dir, const std::string& name,
                                      bool withSound, bool faststart) {
    const auto out = dir / name;
    // Each colour lasts 0.5 s at 10 frames a second, which is 5 frames, and concat joins the three
    // into 15 frames over 1.5 s. The sine source below has the same length, so sound and pictures
    // end together.
    std::string graph =
        "color=c=red:s=64x48:r=10:d=0.5[a];color=c=lime:s=64x48:r=10:d=0.5[b];"
        "color=c=blue:s=64x48:r=10:d=0.5[c];[a][b][c]concat=n=3:v=1:a=0,format=yuv420p[v]";
    std::string maps = " -map \"[v]\"";
    if (withSound) {
        graph += ";sine=frequency=440:duration=1.5[s]";
        maps += " -map \"[s]\" -c:a aac";
    }
    const std::string command = "ffmpeg -nostdin -v error -y -filter_complex \"" + graph + "\"" +
                                maps + " -c:v mpeg4 -q:v 2" +
                                (faststart ? " -movflags +faststart" : "") + " \"" + out.string() +
                                "\"";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "ffmpeg failed: " << command;
    return out;
}

std::filesystem::path makeSplitMovie(const std::filesystem::path& dir, const std::string& name,
                                     int width, int height) {
    const auto out = dir / name;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string half = std::to_string(width / 2) + "x" + std::to_string(height);
    // Red fills the whole picture and a blue source of half the width is laid over it from the
    // middle. A width of 54 asks for blue 27 wide at x = 27.
    const std::string command =
        "ffmpeg -nostdin -v error -y -filter_complex \"color=c=red:s=" + size +
        ":r=10:d=0.5[l];color=c=blue:s=" + half +
        ":r=10:d=0.5[r];[l][r]overlay=x=" + std::to_string(width / 2) +
        ",format=yuv420p[v]\" -map \"[v]\" -c:v mpeg4 -q:v 2 \"" + out.string() + "\"";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "ffmpeg failed: " << command;
    return out;
}

std::string centreColour(const render::Image& image) {
    return colourAt(image, image.width / 2, image.height / 2);
}

std::string colourAt(const render::Image& image, int x, int y) {
    if (image.empty() || x < 0 || y < 0 || x >= image.width || y >= image.height) return "other";
    // Four bytes per pixel, row after row: (3, 2) in a picture 54 wide starts at (2 * 54 + 3) * 4
    // = 444. Alpha is not looked at.
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    const int r = image.rgba[at], g = image.rgba[at + 1], b = image.rgba[at + 2];
    // Lossy coding and the YUV conversion shift colours a little, so 231 to 255 passes for full
    // and 0 to 24 for none.
    auto near = [](int v, int want) { return std::abs(v - want) <= 24; };
    if (near(r, 255) && near(g, 0) && near(b, 0)) return "red";
    if (near(r, 0) && near(g, 255) && near(b, 0)) return "lime";
    if (near(r, 0) && near(g, 0) && near(b, 255)) return "blue";
    return "other";
}

}  // namespace platform::media::testing
