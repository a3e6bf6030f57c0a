#include "platform/render/image_codec.h"

#include <fstream>
#include <iterator>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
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

// Pictures from the network are PNG or JPEG; other formats SDL_image knows never reach its
// decoders (its SVG reader leaks on a bare "<svg").
TEST_F(ImageCodecTest, OnlyPngAndJpegAreDecodedFromMemory) {
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2">)"
                            R"(<rect width="2" height="2" fill="red"/></svg>)";
    const std::string bmpHeader = "BM";
    for (const std::string& text : {svg, std::string("m\n<svg"), bmpHeader}) {
        SCOPED_TRACE(text);
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_THROW(decodeImage(bytes), ImageError);
    }
}

// A PNG whose chunk claims more bytes than there are would keep libpng reading past the end
// for ever; it is refused, whole or cut, before it is decoded.
TEST_F(ImageCodecTest, APngWithAChunkPastTheEndIsRefusedAtOnce) {
    Image image;
    image.resize(4, 4);
    savePng(image, dir / "whole.png");
    std::ifstream in(dir / "whole.png", std::ios::binary);
    const std::vector<std::uint8_t> whole{std::istreambuf_iterator<char>(in), {}};
    ASSERT_NO_THROW(decodeImage(whole));

    std::vector<std::uint8_t> longChunk = whole;
    longChunk[33] = 0x00;  // the chunk after IHDR now claims 8 MB
    longChunk[34] = 0x80;
    std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 20);
    std::vector<std::uint8_t> stub(whole.begin(), whole.begin() + 6);  // "\x89PNG" and two
    for (const std::vector<std::uint8_t>* bytes : {&longChunk, &cut, &stub})
        EXPECT_THROW(decodeImage(*bytes), ImageError);
}

// A few hundred bytes may claim any size: one beyond the limits is refused before a pixel is
// allocated, the same picture at its true size decodes.
TEST_F(ImageCodecTest, AJpegThatClaimsAHugeSizeIsRefusedBeforeItIsDecoded) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const std::string file = (dir / "small.jpg").string();
    ASSERT_EQ(IMG_SaveJPG(surface, file.c_str(), 80), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> small{std::istreambuf_iterator<char>(in), {}};
    const Image decoded = decodeImage(small);
    EXPECT_EQ(decoded.width, 4);
    EXPECT_EQ(decoded.height, 4);

    // The frame header (FF C0, length, precision, height, width) made to say 30000 x 30000.
    std::vector<std::uint8_t> huge = small;
    std::size_t sof = 2;
    while (sof + 1 < huge.size() && !(huge[sof] == 0xFF && huge[sof + 1] == 0xC0))
        sof += 2 + ((huge[sof + 2] << 8) | huge[sof + 3]);
    ASSERT_LT(sof + 8, huge.size());
    for (std::size_t at : {sof + 5, sof + 7}) {
        huge[at] = 30000 >> 8;
        huge[at + 1] = 30000 & 0xFF;
    }
    try {
        decodeImage(huge);
        ADD_FAILURE() << "a 30000 x 30000 JPEG was decoded";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("too large a picture: 30000 x 30000"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace platform::render
