/*
 * Checks VideoDecoder and loadAudioTrack on small movies made in a temporary directory. The
 * pictures are plain colours at a known frame rate, so a test can work out what a frame shows and
 * when it is due. Frames are read in the order a player needs: nextFrameTime(), advance(), then
 * writeCurrent(). Damaged files are mostly made from text or from cut good movies, and must fail
 * in the constructor.
 */
#include "platform/media/video_decoder.h"

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/testing/temp_dir.h"
#include "platform/media/audio_track.h"
#include "platform/media/media_error.h"
#include "platform/media/test_movies.h"

namespace platform::media {
namespace {

using testing::centreColour;

class VideoDecoderTest : public ::testing::Test {
  protected:
    platform::testing::TempDir dir;
};

TEST_F(VideoDecoderTest, ReadsEveryFrameAtItsTimeAndRewinds) {
    VideoDecoder decoder(testing::makeColourMovie(dir.path(), "colours.mp4"));
    EXPECT_EQ(decoder.width(), 64);
    EXPECT_EQ(decoder.height(), 48);
    EXPECT_DOUBLE_EQ(decoder.length(), 1.5);

    std::vector<double> times;
    std::vector<std::string> colours;
    render::Image image;
    // Ends once the last frame has been taken. The time is read before advance(), which moves on
    // to the next frame's.
    while (auto t = decoder.nextFrameTime()) {
        times.push_back(*t);
        decoder.advance();
        const auto before = image.revision;
        decoder.writeCurrent(image);
        EXPECT_GT(image.revision, before);
        colours.push_back(centreColour(image));
    }
    // 1.5 s at 10 frames a second. Asserted, because with no frames read the loop below would pass
    // without checking anything.
    ASSERT_EQ(times.size(), 15u);
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i], 0.1 * static_cast<double>(i), 1e-9) << i;
        // Each colour lasts 0.5 s, which is five frames: 0 to 4 are red, 5 to 9 lime, 10 to 14
        // blue.
        EXPECT_EQ(colours[i], i < 5 ? "red" : i < 10 ? "lime" : "blue") << i;
    }
    EXPECT_EQ(decoder.currentFrameIndex(), 14);

    decoder.rewind();
    EXPECT_EQ(decoder.currentFrameIndex(), -1);
    ASSERT_TRUE(decoder.nextFrameTime());
    EXPECT_EQ(*decoder.nextFrameTime(), 0.0);
    decoder.advance();
    decoder.writeCurrent(image);
    EXPECT_EQ(centreColour(image), "red");
}

// Lines of 216 bytes: the converter's padded lines must come out whole and in place, with no
// row sheared into the next.
TEST_F(VideoDecoderTest, PicturesWhoseLinesAreNoMultipleOfTheVectorWidthArriveWhole) {
    // 54 pixels x 4 bytes = 216, which neither 16 nor 32 divides.
    VideoDecoder decoder(testing::makeSplitMovie(dir.path(), "split.mp4", 54, 40));
    ASSERT_TRUE(decoder.nextFrameTime());
    decoder.advance();
    render::Image image;
    decoder.writeCurrent(image);
    ASSERT_EQ(image.width, 54);
    ASSERT_EQ(image.height, 40);
    ASSERT_EQ(image.rgba.size(), 54u * 40 * 4);
    // Rows 2 to 37 and columns 3 and 50 keep clear of the border and of the colour edge at column
    // 27, where compression may blend the colours.
    for (int y = 2; y < 38; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        EXPECT_EQ(testing::colourAt(image, 3, y), "red");
        EXPECT_EQ(testing::colourAt(image, 50, y), "blue");
    }
}

TEST_F(VideoDecoderTest, SoundTrackBecomesAClipOfTheMovieLength) {
    const auto withSound = testing::makeColourMovie(dir.path(), "tone.mp4");
    const auto clip = loadAudioTrack(withSound, 48000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);  // the test tone is mono, and stays so
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_NEAR(clip->length(), 1.5, 0.03);
    std::int16_t loudest = 0;
    for (auto s : clip->data())
        loudest = std::max<std::int16_t>(loudest, s);
    EXPECT_GT(loudest, 1000);  // a tone, not silence

    const auto mute = testing::makeColourMovie(dir.path(), "mute.mp4", false);
    // A movie without sound is no error: the result is null and nothing is thrown.
    EXPECT_EQ(loadAudioTrack(mute, 48000), nullptr);
}

// Broken files, each next to a good one so that only the damage differs.
TEST_F(VideoDecoderTest, DamagedFilesAreRefusedWithAReason) {
    const auto good = testing::makeColourMovie(dir.path(), "good.mp4");
    const auto goodIndexFirst = testing::makeColourMovie(dir.path(), "fast.mp4", true, true);
    auto writeFile = [&](const char* name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when its path is returned.
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
        return dir.path() / name;
    };
    auto head = [](const std::filesystem::path& file, double fraction) {
        std::ifstream in(file, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), {});
        return all.substr(0, static_cast<std::size_t>(static_cast<double>(all.size()) * fraction));
    };
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    // Cut at 0.6, the plain movie loses the index at its end and cannot be opened at all. With the
    // index in front it still reads as an mp4, so the missing pictures have to be noticed
    // separately. A directory counts as no file.
    const Case cases[] = {
        {dir.path() / "missing.mp4", "no such file"},
        {writeFile("empty.mp4", ""), "not a readable mp4"},
        {writeFile("text.mp4", "this is not a movie\nat all\n"), "not a readable mp4"},
        {writeFile("cut.mp4", head(good, 0.6)), "not a readable mp4"},
        {writeFile("cut-fast.mp4", head(goodIndexFirst, 0.6)), "the file is truncated"},
        {dir.path(), "no such file"},
    };
    for (const auto& c : cases) {
        try {
            VideoDecoder decoder(c.file);
            ADD_FAILURE() << "opened " << c.file;
        } catch (const MediaError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("cannot play " + c.file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace platform::media
