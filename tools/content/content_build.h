#pragma once
// One run of the content tool: plan, draw, pack and write into a data directory.

#include <filesystem>
#include <vector>

#include "tools/content/bundle_packer.h"
#include "tools/content/content_plan.h"

namespace Pallix::Content {

// Builds into `dir` (made when missing) and returns the bundles as written. A one-theme build
// lists the other bundles already in `dir` as they are, in the usual order. Throws
// std::invalid_argument for bad options and std::runtime_error when something cannot be
// written; the catalogue is written last, so a failed run leaves the previous one listed.
std::vector<PackedBundle> buildContent(const std::filesystem::path& dir,
                                       const ContentOptions& options, unsigned workers);

}  // namespace Pallix::Content
