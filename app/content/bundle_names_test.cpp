/*
 * Checks the fixed name pairs against names and digests computed independently, and the key words
 * against the values of their kinds. The lookups are tried in both directions for every pair, then
 * with near misses that must find nothing. A pair added to the table makes the counts and the
 * expected set here fail until they are extended too.
 */
#include "app/content/bundle_names.h"

#include <cctype>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/content/asset_bundle_type.h"
#include "toolkit/cryptography/cipher.h"

namespace Pallix {
namespace {

// Brings the computed digest to the upper case of the fixed data. The inner cast matters because
// std::toupper is undefined for a negative char.
std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(BundleNames, KnowsTheEighteenBundlesBothWays) {
    std::set<std::string> expected;
    // Eight themes and eight banners, with the two single bundles below, make the 18 names.
    for (int n = 1; n <= 8; ++n) {
        expected.insert(BundleNames::ThameName(n));
        expected.insert(BundleNames::BannerName(n));
    }
    expected.insert("Header");
    expected.insert("BannerNode");

    std::set<std::string> readable, storage;
    for (const BundleName& name : BundleNames::All()) {
        readable.insert(std::string(name.readable));
        storage.insert(std::string(name.storage));
        EXPECT_EQ(BundleNames::ReadableName(name.storage), name.readable);
        EXPECT_EQ(BundleNames::StorageName(name.readable), name.storage);
    }
    EXPECT_EQ(readable, expected);
    // A set drops duplicates, so 18 entries prove that no two bundles share a storage name.
    EXPECT_EQ(storage.size(), 18u);
}

// The fixed data must be what the servers compute: the upper-case MD5 of the readable name.
TEST(BundleNames, StorageNamesAreTheUpperCaseDigestsOfTheReadableNames) {
    for (const BundleName& name : BundleNames::All())
        EXPECT_EQ(name.storage, upper(Corvane::Runtime::Cryptography::Cipher::md5(name.readable)))
            << name.readable;
    EXPECT_EQ(BundleNames::StorageName("Thame_01"), "74C8C73B74005CB2BB1D2F78304F565D");
    EXPECT_EQ(BundleNames::StorageName("Header"), "BF50D5E661106D0ABE925AF3C2E6F7E7");
}

TEST(BundleNames, UnknownNamesAreNotFound) {
    // In order: empty, the right digest in lower case, the digest short of its last digit, and a
    // readable name passed in the wrong direction.
    for (std::string_view storage :
         {"", "74c8c73b74005cb2bb1d2f78304f565d", "74C8C73B74005CB2BB1D2F78304F565", "Thame_01"})
        EXPECT_FALSE(BundleNames::ReadableName(storage).has_value()) << storage;
    // "Thame_09" is well formed but lies past the eighth theme; the others differ in case, digits
    // or spelling.
    for (std::string_view readable : {"", "Thame_09", "thame_01", "Thame_1", "Theme_01"})
        EXPECT_FALSE(BundleNames::StorageName(readable).has_value()) << readable;
}

TEST(BundleNames, ThemeNamesHaveAtLeastTwoDigits) {
    EXPECT_EQ(BundleNames::ThameName(3), "Thame_03");
    // Formatting has no upper limit: 12 gets a name although there are only eight themes.
    EXPECT_EQ(BundleNames::ThameName(12), "Thame_12");
    EXPECT_EQ(BundleNames::BannerName(8), "Thame_08_Banner");
    EXPECT_EQ(BundleNames::ThameNum("Thame_03"), 3);
    for (std::string_view other : {"Thame_03_Banner", "Header", "Thame_09", "Thame_3"})
        EXPECT_FALSE(BundleNames::ThameNum(other).has_value()) << other;
}

TEST(AssetBundleType, KeyWordsFollowTheValues) {
    const std::pair<AssetBundleType, std::string_view> cases[] = {
        {AssetBundleType::Banner, "Banner"},        {AssetBundleType::Thame, "Thame"},
        {AssetBundleType::Header, "Header"},        {AssetBundleType::BannerNode, "BannerNode"},
        {AssetBundleType::Wallpaper, "Wallpaper"},  {AssetBundleType::Button, "Button"},
        {AssetBundleType::Background, "Background"}};
    for (const auto& [type, word] : cases)
        EXPECT_EQ(AssetBundleKeyName(type), word);
    // 7 is one past the last key word and -1 one before the first. The enum has a fixed underlying
    // type, so casting such numbers to it is well defined.
    EXPECT_THROW(AssetBundleKeyName(static_cast<AssetBundleType>(7)), std::out_of_range);
    EXPECT_THROW(AssetBundleKeyName(static_cast<AssetBundleType>(-1)), std::out_of_range);
}

}  // namespace
}  // namespace Pallix
