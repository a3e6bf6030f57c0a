/*
 * Checks the codec against real files in a temporary directory that is made before and removed
 * after each test: one test compares pixels after a PNG round trip, the other feeds in bad input
 * and expects ImageError.
 */
#include "platform/render/image_codec.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <unistd.h>

namespace platform::render {
namespace {

class ImageCodecTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The process id keeps test processes running at the same time out of each other's directory.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pallix_codec_" + std::to_string(::getpid()));
};

TEST_F(ImageCodecTest, PngRoundTripsFromFileAndMemory) {
    Image image;
    image.resize(3, 2);
    // 3 * 2 * 4 = 24 bytes get the values 0 to 230, so none wraps and alpha varies too: 30 in the
    // first pixel, 70 in the second.
    for (std::size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = static_cast<std::uint8_t>(i * 10);
    savePng(image, dir / "a.png");

    Image fromFile = loadImage(dir / "a.png");
    EXPECT_EQ(fromFile.width, 3);
    EXPECT_EQ(fromFile.height, 2);
    EXPECT_EQ(fromFile.rgba, image.rgba);

    std::ifstream in(dir / "a.png", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(decodeImage(bytes).rgba, image.rgba);
}

TEST_F(ImageCodecTest, BadInputIsANamedError) {
    const std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5};
    EXPECT_THROW(decodeImage(garbage), ImageError);
    EXPECT_THROW(decodeImage({}), ImageError);
    EXPECT_THROW(loadImage(dir / "none.png"), ImageError);

    Image empty;
    EXPECT_THROW(savePng(empty, dir / "empty.png"), ImageError);
    Image liar;
    liar.width = liar.height = 4;  // no pixels behind the size
    EXPECT_THROW(savePng(liar, dir / "liar.png"), ImageError);
    // Both refused saves must throw before creating anything, the ".part" file included.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
}  // namespace platform::render
