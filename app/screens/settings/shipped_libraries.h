#pragma once
// The libraries this build ships, with their versions and licences, as the build found them
// (tools/licences/make_licences writes the table from the bootstrap's package list).

#include <string>
#include <vector>

namespace Pallix {

struct ShippedLibrary {
    std::string name;
    std::string version;
    std::string licence;
};

const std::vector<ShippedLibrary>& ShippedLibraries();

}  // namespace Pallix
