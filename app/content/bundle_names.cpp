/*
 * A fixed list of name pairs, searched from the front in either direction, plus the rules that
 * form a theme's names from its number. Matching is exact, upper and lower case included, and a
 * name outside the list yields nullopt. The views handed out point at string literals, so they
 * stay valid for the whole run.
 */
#include "app/content/bundle_names.h"

#include <algorithm>

namespace Pallix {
namespace {

// Digests written out rather than computed, so that the names the servers use cannot drift
// with the code.
constexpr std::array<BundleName, 18> kNames = {{
    {"Thame_01", "74C8C73B74005CB2BB1D2F78304F565D"},
    {"Thame_02", "BD5D8D026EB38783FC84B0BC8CEC29FD"},
    {"Thame_03", "0298ACC87FE21164821A5EC8A2440942"},
    {"Thame_04", "BD1212E84896D97995908BA562A5FBB4"},
    {"Thame_05", "02FB9F9265BCAB46A12F0B1D046B0E96"},
    {"Thame_06", "136EEAB6DF6DBA937D1AE320F1BB9DAF"},
    {"Thame_07", "A65CB89FA3367EC8ADA5F0996375CEAD"},
    {"Thame_08", "6D4F488F85CBC0F8A94D5DE6D5C4C12D"},
    {"Thame_01_Banner", "CF090ECDC5CEAD1E12984C9DF6878E09"},
    {"Thame_02_Banner", "911904BEF3B0262507482AADBAF2C682"},
    {"Thame_03_Banner", "9EEBEF9B1284112CAFDD5984A0ECB074"},
    {"Thame_04_Banner", "9367ADC717C7670FF3AF74CAC5CA8177"},
    {"Thame_05_Banner", "291C8814080F06BCA5C17B1C09E3D240"},
    {"Thame_06_Banner", "6F9D542E4E138531657A1D397B6D581A"},
    {"Thame_07_Banner", "B86EE62D19A798BB62FF711C82DE7045"},
    {"Thame_08_Banner", "D38454382AE66FFFBCFD7E8FBF0C65F3"},
    {"Header", "BF50D5E661106D0ABE925AF3C2E6F7E7"},
    {"BannerNode", "C7ED2A04A5FB1DB90FDF7DEDC5C41801"},
}};

}  // namespace

const std::array<BundleName, 18>& BundleNames::All() {
    return kNames;
}

std::optional<std::string_view> BundleNames::ReadableName(std::string_view storageName) {
    auto it = std::find_if(kNames.begin(), kNames.end(),
                           [&](const BundleName& n) { return n.storage == storageName; });
    if (it == kNames.end()) return std::nullopt;
    return it->readable;
}

std::optional<std::string_view> BundleNames::StorageName(std::string_view readableName) {
    auto it = std::find_if(kNames.begin(), kNames.end(),
                           [&](const BundleName& n) { return n.readable == readableName; });
    if (it == kNames.end()) return std::nullopt;
    return it->storage;
}

// A zero is put before 0 to 9 only: 7 gives Thame_07 and 12 gives Thame_12, while -3 gives
// Thame_-3. The number is not checked against the theme count.
std::string BundleNames::ThameName(int thameNum) {
    std::string name = "Thame_";
    if (thameNum >= 0 && thameNum < 10) name += '0';  // "{0:00}"
    name += std::to_string(thameNum);
    return name;
}

std::string BundleNames::BannerName(int thameNum) {
    return ThameName(thameNum) + "_Banner";
}

// Builds each theme's name and compares, so that the format stays in ThameName alone. Thame_03
// gives 3, while Thame_3, Thame_00 and Thame_03_Banner give nullopt.
std::optional<int> BundleNames::ThameNum(std::string_view readableName) {
    for (int n = 1; n <= kThameCount; ++n)
        if (readableName == ThameName(n)) return n;
    return std::nullopt;
}

}  // namespace Pallix
