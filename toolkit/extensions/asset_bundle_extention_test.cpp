/*
 * Exercises typed asset loading against a small bundle built in memory, both through AssetCache
 * and through the extension functions. The bundle holds a valid picture, a text and an image entry
 * that cannot be decoded, so that success, absence and a wrong kind can be told apart. A last test
 * checks the sprite made from a texture.
 */
#include "toolkit/extensions/asset_bundle_extention.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/asset_bundle_writer.h"
#include "toolkit/extensions/texture_extenstions.h"
#include "toolkit/utils/asset_cache.h"

namespace Corvane::Runtime::Extensions {
namespace {

using platform::net::Asset;
using platform::render::Image;

// A 2 x 3 RGBA PNG.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00,
    0x00, 0xb9, 0xea, 0xde, 0x81, 0x00, 0x00, 0x00, 0x1b, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x60, 0xea, 0x3f, 0x08, 0x30, 0x30, 0x32,
    0x31, 0xff, 0x67, 0x61, 0x65, 0xfb, 0x0f, 0x00, 0xa9, 0xc4, 0x0c, 0x0a, 0x26, 0x27,
    0xec, 0x4b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Builds and opens a fresh bundle per call, so unloading it in one test cannot affect another. A
// failed open is reported with its error, but the function still returns the null bundle.
std::shared_ptr<platform::net::AssetBundle> sampleBundle() {
    auto bytes =
        platform::net::AssetBundleWriter()
            .add("Header_1", platform::net::AssetKind::Image, std::span<const std::uint8_t>(kPng))
            .add("Notes", platform::net::AssetKind::Data, std::string_view("hello"))
            .add("Broken", platform::net::AssetKind::Image, std::string_view("no png"))
            .finish();
    auto opened = platform::net::AssetBundle::open(std::move(bytes));
    EXPECT_TRUE(opened.bundle) << opened.error;
    return opened.bundle;
}

TEST(AssetCacheTest, LoadsByKindGivingNullForAbsentAndACastErrorForAnotherKind) {
    // A negative version and the largest 32-bit unsigned value show that both numbers come back
    // unchanged.
    Utils::AssetCache cache(sampleBundle(), -7, 4294967295u);
    EXPECT_EQ(cache.Version(), -7);
    EXPECT_EQ(cache.CRC(), 4294967295u);

    auto image = cache.loadAsset<Image>("Header_1");
    // Stops the test here on null, because the next lines dereference the image.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(cache.loadAsset<Asset>("Notes")->text(), "hello");
    // Asking for Asset accepts any kind, so the picture is returned undecoded as an entry of kind
    // Image.
    EXPECT_EQ(cache.loadAsset<Asset>("Header_1")->kind(), platform::net::AssetKind::Image);

    // An absent name is not an error and gives null for both types.
    EXPECT_EQ(cache.loadAsset<Image>("Missing"), nullptr);
    EXPECT_EQ(cache.loadAsset<Asset>("Missing"), nullptr);
    // Two routes to the same exception: Notes has another kind, while Broken is marked as an image
    // but its bytes do not decode.
    EXPECT_THROW(cache.loadAsset<Image>("Notes"), Corvane::Extensions::InvalidCastException);
    EXPECT_THROW(cache.loadAsset<Image>("Broken"), Corvane::Extensions::InvalidCastException);

    // A cache without a bundle behaves as if the asset were absent.
    Utils::AssetCache empty(nullptr, 0, 0);
    EXPECT_EQ(empty.loadAsset<Asset>("Notes"), nullptr);
}

TEST(AssetBundleExtentionTest, LoadAssetToUnloadKeepsTheAssetAndReleasesTheBundle) {
    auto bundle = sampleBundle();
    auto image = AssetBundleExtention::LoadAssetToUnload<Image>(*bundle, "Header_1");
    // The image is examined only after the unload, which shows that it does not depend on the
    // bundle staying loaded.
    EXPECT_FALSE(bundle->loaded());
    ASSERT_NE(image, nullptr);
    // Four bytes for each of the 2 x 3 pixels, 24 in all.
    EXPECT_EQ(image->rgba.size(), 2u * 3u * 4u);
    EXPECT_EQ(image->rgba[0], 255);  // the first pixel is red
    // Notes was in the bundle, so null here comes from the unload.
    EXPECT_EQ(AssetBundleExtention::LoadAsset<Asset>(bundle.get(), "Notes"), nullptr);
}

TEST(TextureExtenstionsTest, ASpriteCoversTheWholeTextureFromTheBottomLeft) {
    auto texture = std::make_shared<Image>();
    // Unequal sides, so that swapping width and height would show.
    texture->resize(30, 40);
    auto sprite = TextureExtenstions::ToSprite(texture);
    EXPECT_EQ(sprite.texture, texture);
    EXPECT_EQ(sprite.rect, (platform::Rect{0, 0, 30, 40}));
    EXPECT_EQ(sprite.pivot, (platform::Vector2{0, 0}));
    EXPECT_THROW(TextureExtenstions::ToSprite(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace Corvane::Runtime::Extensions
