/*
 * Runs the preparation against a real bundle file: the fixture writes one picture and one piece of
 * plain data into a temporary user cache, and each test prepares from there and looks at what take
 * hands out. The bundle is filed in lower case while the requests carry the upper-case name, so a
 * picture only arrives if the name is converted on the way. The tests cover waiting for a worker,
 * delivery through the frames, requests that yield nothing, and clearing with a job still open.
 */
#include "app/content/prepared_pictures.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/background_work.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/net/asset_bundle.h"
#include "platform/net/asset_bundle_writer.h"
#include "platform/net/bundle_cache.h"
#include "platform/render/image_codec.h"

namespace Pallix {
namespace {

using platform::net::AssetKind;
using platform::net::Hash128;
using platform::render::Image;

constexpr const char* kBanner = "CF090ECDC5CEAD1E12984C9DF6878E09";

Image picture(int width, int height, std::uint8_t shade) {
    Image image;
    image.resize(width, height);
    // Alpha is always 255 and the colours vary with the position: shade 40 starts 40, 41, 42, 255,
    // 44. Mixed-up channels or shifted pixels therefore show in a comparison of the bytes.
    for (std::size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : shade + i % 7);
    return image;
}

std::vector<std::uint8_t> png(const Image& image, const platform::testing::TempDir& dir) {
    const auto file = dir.path() / "picture.png";
    platform::render::savePng(image, file);
    return platform::files::readFile(file).value();
}

class PreparedPicturesTest : public ::testing::Test {
  protected:
    // Declared first, so the cache directory is redirected before SetUp stores the bundle in the
    // default cache and before prepare asks for the default root.
    platform::testing::ScopedUserDir cacheDir{platform::testing::UserDir::Cache};
    platform::testing::TempDir scratch{"prepared-pictures"};
    platform::ManualClock clock;
    // Has to follow the clock, which it is built on: members are destroyed in reverse order, so
    // the engine goes first.
    platform::Engine engine{clock};
    AssetBundleLoader::CacheInfo banner{kBanner, *Hash128::parse(std::string(32, '1')), 0};
    Image art = picture(64, 20, 40);

    void SetUp() override {
        const auto bytes = platform::net::AssetBundleWriter()
                               .add("Banner", AssetKind::Image, png(art, scratch))
                               .add("Notes", AssetKind::Data, std::string_view("not a picture"))
                               .finish();
        // Filed as the download would file it: under the lower-case name.
        std::string name = kBanner;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        platform::net::BundleCache().store(name, banner.Hash, bytes);
    }
};

TEST_F(PreparedPicturesTest, APreparedPictureIsTheDecodedOneFinishedAndHandedOutOnce) {
    PreparedPictures::prepare({{banner, {"Banner"}, {}},
                               {banner, {"Banner_Small"}, [](Image) { return picture(1, 1, 0); }}});
    // Taken at once, before any frame: the worker is waited for.
    const auto taken = PreparedPictures::take(banner, "Banner");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->width, art.width);
    EXPECT_EQ(taken->rgba, art.rgba);
    EXPECT_EQ(PreparedPictures::take(banner, "Banner"), nullptr);  // once
    // An asset the bundle does not have is prepared as nothing.
    EXPECT_EQ(PreparedPictures::take(banner, "Banner_Small"), nullptr);
    // The asset that gave no picture had a slot as well; taking it removed that one too.
    EXPECT_EQ(PreparedPictures::heldCount(), 0u);
}

TEST_F(PreparedPicturesTest, TheFinishRunsOnTheWorkerAndDeliveredPicturesWaitToBeTaken) {
    PreparedPictures::prepare(
        {{banner, {"Banner"}, [](Image decoded) { return picture(decoded.width / 2, 2, 9); }}});
    // Delivered by itself through the main thread's queue in some later frame.
    auto& work = engine.service<platform::BackgroundWork>();
    // The limit ends the loop if the job never delivers; the check after it then fails instead of
    // the test hanging.
    for (int i = 0; i < 100'000 && work.pendingCount() > 0; ++i)
        engine.tick();
    EXPECT_EQ(work.pendingCount(), 0u);
    const auto taken = PreparedPictures::take(banner, "Banner");
    ASSERT_TRUE(taken);
    // The art is 64 by 20 and the finish makes it 32 by 2, so these sizes can only come from the
    // finish.
    EXPECT_EQ(taken->width, art.width / 2);
    EXPECT_EQ(taken->height, 2);
}

TEST_F(PreparedPicturesTest, WhatIsNotOnTheDeviceOrNoPictureIsNotPrepared) {
    const AssetBundleLoader::CacheInfo otherVersion{kBanner, *Hash128::parse(std::string(32, '2')),
                                                    0};
    const AssetBundleLoader::CacheInfo badName{"../Banner", banner.Hash, 0};
    // Three ways to end with nothing: no file under that hash, a name the cache does not accept,
    // and an asset that is not an image. Each still gets a slot and a job, which take waits for.
    PreparedPictures::prepare(
        {{otherVersion, {"Banner"}, {}}, {badName, {"Banner"}, {}}, {banner, {"Notes"}, {}}});
    EXPECT_EQ(PreparedPictures::take(otherVersion, "Banner"), nullptr);
    EXPECT_EQ(PreparedPictures::take(badName, "Banner"), nullptr);
    EXPECT_EQ(PreparedPictures::take(banner, "Notes"), nullptr);
    // Never asked for: nothing, at once.
    EXPECT_EQ(PreparedPictures::take(banner, "Banner"), nullptr);
}

TEST_F(PreparedPicturesTest, ClearDropsWhatNobodyTook) {
    PreparedPictures::prepare({{banner, {"Banner"}, {}}});
    PreparedPictures::clear();
    // With its slot gone, the picture is unknown to take, which returns without waiting for the
    // job.
    EXPECT_EQ(PreparedPictures::take(banner, "Banner"), nullptr);
    // The job's late delivery finds no slot to fill.
    engine.service<platform::BackgroundWork>().finishAll();
    // The engine is still the same one, so it is the missing slot alone that keeps the delivery
    // from storing anything.
    EXPECT_EQ(PreparedPictures::heldCount(), 0u);
}

}  // namespace
}  // namespace Pallix
