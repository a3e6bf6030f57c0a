#pragma once
// A bundle's two names: the readable one the content is made under ("Thame_01",
// "Thame_01_Banner", "Header", "BannerNode") and the storage name under which the catalogue,
// the launch answer and the collection list it (the readable name's MD5, upper-case hex).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/game_rules.h"

namespace pallix::server {

std::string storageName(std::string_view readable);
// A storage name written with lower-case hex digits (as a catalogue may) as storage names are.
std::string upperHex(std::string name);

// The readable name of each bundle of the themes' content, by storage name.
std::map<std::string, std::string> readableBundleNames(const std::vector<Thame>& thames);

}  // namespace pallix::server
