#pragma once
// The end-to-end content (the content tool's bundles and catalogue, built once at build time)
// placed in a server's data directory, for a LocalServer and for a server run in the test's
// own process alike.

#include <filesystem>

namespace Pallix::E2e {

// The bundles are linked (every run shares them and only reads them), the catalogue copied
// (a test may point the server at another one). std::runtime_error when it was not built.
void placeContent(const std::filesystem::path& dataDir);

}  // namespace Pallix::E2e
