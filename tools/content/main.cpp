// pallix-content [--out DIR] [--stills DIR] [--sounds DIR] [--only THEME] [--cards N]: builds
// the sample bundles and their catalogue into DIR, the layout the server's data directory
// expects, and/or writes the art as loose pictures, and/or makes the game's sounds.

#include <algorithm>
#include <iostream>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/content/command_line.h"
#include "tools/content/content_build.h"
#include "tools/content/game_sounds.h"
#include "tools/content/stills.h"

int main(int argc, char** argv) {
    using namespace Pallix::Content;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = parseCommandLine(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "pallix-content: " << *error << "\n" << kUsage;
        return 2;
    }
    const auto& line = std::get<CommandLine>(parsed);
    try {
        // Four threads at most: the machine running this is usually shared.
        const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        if (!line.stills.empty()) {
            const auto files = writeStills(line.stills, line.options, workers);
            std::cout << "stills: " << files.size() << " pictures in " << line.stills.string()
                      << "\n";
        }
        if (!line.sounds.empty()) {
            const auto files = writeGameSounds(line.sounds, workers);
            std::cout << "sounds: " << files.size() << " files in " << line.sounds.string() << "\n";
        }
        if (line.out.empty()) return 0;
        const auto bundles = buildContent(line.out, line.options, workers);
        for (const auto& b : bundles)
            std::cout << b.readable << " " << b.storage << " " << b.hash.toString() << " " << b.crc
                      << " " << b.bytes.size() << " bytes\n";
        std::cout << "catalogue: " << (line.out / "catalogue.json").string() << "\n";
        return 0;
    } catch (const std::invalid_argument& e) {
        std::cerr << "pallix-content: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "pallix-content: " << e.what() << "\n";
        return 1;
    }
}
