#pragma once
// The layout the asset server and "/Launch" read from a data directory:
//   DIR/assets/<bundle directory name>/<lower-case storage name>.asset
//   DIR/catalogue.json   {"AssetBundle": [{"Id", "Name", "Hash", "CRC", "Type"}, ...]}
// The catalogue carries no dates, so unchanged content gives the same bytes.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/bundle_packer.h"

namespace Pallix::Content {

// The catalogue text, entries in the order given, "Id" counting from 1.
std::string catalogueJson(const std::vector<PackedBundle>& bundles);

// The path of one bundle's file under `dir`.
std::filesystem::path bundlePath(const std::filesystem::path& dir, const PackedBundle& bundle);

// Writes every bundle and then the catalogue. All files are first written under temporary
// names and only then renamed into place, so a failed write changes nothing and no file is
// ever half-written. std::runtime_error on failure.
void writeContent(const std::filesystem::path& dir, const std::vector<PackedBundle>& bundles);

}  // namespace Pallix::Content
