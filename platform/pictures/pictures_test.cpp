/*
 * Tests the folder rules and the saving of pictures, with temporary directories in place of the
 * real home and pictures folders. The folder tests pass text to the parser and steer the lookup
 * through environment variables and the override. The library tests share a fixture that starts a
 * save and pumps the engine until a callback has run, because outcomes are posted and not
 * returned. The environment and the override belong to the whole process, so tests that change
 * them restore or clear them at the end.
 */
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/pump.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/pictures/picture_library.h"
#include "platform/pictures/pictures_folder.h"
#include "platform/render/image_codec.h"

namespace platform::pictures {
namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied because setenv() may invalidate the pointer getenv() gave. An
        // empty old_ records that the variable was not set, so the destructor unsets it and does
        // not leave an empty string behind.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Kept as a pointer and used again in the destructor, so the name must outlive this object, as
    // a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PicturesFolder, ReadsThePicturesDirectoryAsTheXdgToolsDo) {
    const std::filesystem::path home = "/home/mika";
    struct Case {
        const char* text;
        std::optional<std::filesystem::path> expected;
    };
    // The cases that yield a path come first, then those that must yield nothing. "$HOMEWORK/x"
    // fails because only '/' or the end may follow $HOME, and the single quote character exercises
    // the length check in unquoted(). The "\r\n" case parses only if the carriage return is
    // trimmed.
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
         home / "Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/\xe7\x94\xbb\xe5\x83\x8f\"", home / "\xe7\x94\xbb\xe5\x83\x8f"},
        {"XDG_PICTURES_DIR=\"/srv/shots\"\r\n", std::filesystem::path("/srv/shots")},
        {"XDG_PICTURES_DIR=\"$HOME\"", home},
        {"XDG_PICTURES_DIR=\"$HOME/My\\\"Pics\"", home / "My\"Pics"},
        {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"", std::filesystem::path("/b")},
        {"XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},  // relative: unset
        {"XDG_PICTURES_DIR=$HOME/Pictures", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", std::nullopt},
        {"#XDG_PICTURES_DIR=\"/x\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturesFolder::fromUserDirs(c.text, home), c.expected) << c.text;
}

TEST(PicturesFolder, TheOverrideComesFirstThenUserDirsThenHomePictures) {
    testing::TempDir dir;
    const ScopedEnv home("HOME", (dir.path() / "home").string());
    const ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "config").string());
    // The config directory does not exist yet, so the file cannot be opened and the default under
    // HOME applies.
    EXPECT_EQ(PicturesFolder::path(), dir.path() / "home" / "Pictures");

    std::filesystem::create_directories(dir.path() / "config");
    // The temporary stream is flushed and closed at the end of this statement, so path() below
    // reads the complete file.
    std::ofstream(dir.path() / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Shots\"\n";
    EXPECT_EQ(PicturesFolder::path(), dir.path() / "home" / "Shots");

    // user-dirs.dirs is still in place, so this shows that the override outranks it; dropping the
    // override brings "Shots" back.
    PicturesFolder::setOverride(dir.path() / "chosen");
    EXPECT_EQ(PicturesFolder::path(), dir.path() / "chosen");
    PicturesFolder::setOverride({});
    EXPECT_EQ(PicturesFolder::path(), dir.path() / "home" / "Shots");
}

class PictureLibraryTest : public ::testing::Test {
  protected:
    // Setting the override after library_ has been created is early enough, because the desktop's
    // saver asks for the folder at each save.
    PictureLibraryTest() { PicturesFolder::setOverride(dir_.path()); }
    ~PictureLibraryTest() override { PicturesFolder::setOverride({}); }

    struct Outcome {
        std::optional<SavedPicture> saved;
        std::optional<std::string> failure;
        bool onMainThread = false;
    };

    // Turns the callbacks into a plain result: whichever one runs fills either `saved` or
    // `failure`. onMainThread starts out false, so it is true only if that callback found itself
    // on the main thread.
    Outcome save(render::Image image, const std::string& name) {
        Outcome out;
        bool finished = false;
        library_.save(
            std::move(image), name,
            [&](const SavedPicture& saved) {
                out.saved = saved;
                out.onMainThread = queue_.onMainThread();
                finished = true;
            },
            [&](const std::string& reason) {
                out.failure = reason;
                out.onMainThread = queue_.onMainThread();
                finished = true;
            });
        EXPECT_TRUE(testing::pumpUntil(engine_, [&] { return finished; }));
        return out;
    }

    static render::Image gradient(int w, int h) {
        render::Image image;
        image.resize(w, h);
        // Values run from 0 to 250 and so fit a byte: the first are 0, 7, 14, 21, and byte 36
        // wraps to 252 % 251 = 1. As 7 and 251 share no factor, the pattern repeats only after 251
        // bytes, so swapped or shifted bytes show up in a comparison.
        for (std::size_t i = 0; i < image.rgba.size(); ++i)
            image.rgba[i] = static_cast<std::uint8_t>((i * 7) % 251);
        return image;
    }

    // The order matters: engine_ takes clock_, and the two references come from engine_.
    // Destruction runs backwards, so the engine is gone before the directory its saves write to.
    testing::TempDir dir_;
    ManualClock clock_;
    Engine engine_{clock_};
    MainThreadQueue& queue_ = engine_.service<MainThreadQueue>();
    PictureLibrary& library_ = engine_.service<PictureLibrary>();
};

TEST_F(PictureLibraryTest, SavesAFullSizePngInTheAlbumThatDecodesToTheSamePixels) {
    const render::Image picture = gradient(1080, 1920);
    const Outcome out = save(picture, "Thame_03_Wallpaper_07");
    ASSERT_TRUE(out.saved) << out.failure.value_or("");
    EXPECT_TRUE(out.onMainThread);
    EXPECT_EQ(out.saved->file, dir_.path() / "Pallix" / "Thame_03_Wallpaper_07.png");
    const render::Image back = render::loadImage(out.saved->file);
    EXPECT_EQ(back.width, 1080);
    EXPECT_EQ(back.height, 1920);
    // PNG is lossless, so the bytes must match exactly, not just closely.
    EXPECT_TRUE(back.rgba == picture.rgba);

    // Saving again replaces the file whole, and leaves nothing else in the album.
    ASSERT_TRUE(save(gradient(4, 2), "Thame_03_Wallpaper_07").saved);
    // The second picture is 4 wide where the first was 1080, so this width can only come from the
    // new file.
    EXPECT_EQ(render::loadImage(out.saved->file).width, 4);
    // A temporary file left beside the picture would raise this count to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path() / "Pallix"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(PictureLibraryTest, BadNamesEmptyPicturesAndUnwritableFoldersFailWithAReason) {
    // The last name has 101 characters, one more than kMaxName allows. The picture itself is not
    // empty, so the name is the sole cause of each failure.
    for (const std::string& name : {std::string(""), std::string("../escape"), std::string("a/b"),
                                    std::string("a b"), std::string(101, 'x')}) {
        const Outcome out = save(gradient(2, 2), name);
        ASSERT_TRUE(out.failure) << name;
        EXPECT_NE(out.failure->find("not a picture name"), std::string::npos) << *out.failure;
    }
    EXPECT_NE(save(render::Image{}, "empty").failure.value_or("").find("empty"), std::string::npos);

    // A file where the album folder should be.
    std::ofstream(dir_.path() / "Pallix") << "in the way";
    // The rejected saves above never reached the saver, so no album folder existed and its path
    // was free for the plain file. This save passes the checks in save() and fails on the worker,
    // where create_directories() reports an error. The reason names the album path, hence the
    // search for "Pallix".
    const Outcome blocked = save(gradient(2, 2), "blocked");
    ASSERT_TRUE(blocked.failure);
    EXPECT_TRUE(blocked.onMainThread);
    EXPECT_NE(blocked.failure->find("Pallix"), std::string::npos) << *blocked.failure;
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "blocked.png"));
}

TEST_F(PictureLibraryTest, AnotherSaverTakesThePictureInstead) {
    std::string seen;
    // This runs on the worker and writes `seen` by reference. The outcome is posted after the
    // saver returns, so the text is complete by the time save() below hands back a result.
    library_.setSaver([&](const render::Image& image, const std::string& name) {
        seen = name + " " + std::to_string(image.width);
        return SavedPicture{"gallery://" + name};
    });
    const Outcome out = save(gradient(3, 1), "kept");
    ASSERT_TRUE(out.saved);
    EXPECT_EQ(out.saved->file, "gallery://kept");
    // The picture is 3 wide, so the saver received both the name and the image that were passed
    // in.
    EXPECT_EQ(seen, "kept 3");
    // The desktop's saver makes the album folder before it writes, so a missing folder shows that
    // it did not run.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "Pallix"));
}

}  // namespace
}  // namespace platform::pictures
