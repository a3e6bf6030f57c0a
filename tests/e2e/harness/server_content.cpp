/*
 * Checks that the built content is there, then links its assets and copies its catalogue into a
 * data directory.
 */
#include "tests/e2e/harness/server_content.h"

#include <stdexcept>

namespace Pallix::E2e {

void placeContent(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    const fs::path content = PALLIX_E2E_CONTENT;
    if (!fs::exists(content / "catalogue.json"))
        throw std::runtime_error("no end-to-end content at " + content.string() +
                                 " (build the pallix_e2e_content target)");
    // Both calls throw if their target already exists, so dataDir must hold neither yet.
    fs::create_directory_symlink(content / "assets", dataDir / "assets");
    fs::copy_file(content / "catalogue.json", dataDir / "catalogue.json");
}

}  // namespace Pallix::E2e
