#pragma once
// The two names of every bundle the app knows: the readable name the screens and gv use
// ("Thame_01") and the storage name under which the servers refer to it (the MD5 of the
// readable name in 32 upper-case hexadecimal digits). The pairs are fixed data: a bundle whose
// name is not among them is unknown to the app, and adding a theme means adding its pairs here.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Pallix {

struct BundleName {
    std::string_view readable;
    std::string_view storage;
};

struct BundleNames {
    BundleNames() = delete;

    static constexpr int kThameCount = 8;

    // Themes 1-8, their banners 1-8, then "Header" and "BannerNode".
    static const std::array<BundleName, 18>& All();

    // Exact matches only: a storage name in lower case is not a known name.
    static std::optional<std::string_view> ReadableName(std::string_view storageName);
    static std::optional<std::string_view> StorageName(std::string_view readableName);

    // "Thame_" and the theme number in at least two digits: 3 -> "Thame_03".
    static std::string ThameName(int thameNum);
    // The theme's name and "_Banner": 3 -> "Thame_03_Banner".
    static std::string BannerName(int thameNum);
    // The number of a known theme bundle's readable name: "Thame_03" -> 3; nothing for any
    // other name, banners included.
    static std::optional<int> ThameNum(std::string_view readableName);
};

}  // namespace Pallix
