/*
 * Exercises path joining and the file operations in a temporary directory. The data directory sits
 * one level below its top, so that a real file lies just outside it for climbing paths to aim at.
 * The tests check both the returned values and what is left on disk.
 */
#include "toolkit/utils/file_system.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/engine/testing/temp_dir.h"

namespace Corvane::Runtime::Utils {
namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
  protected:
    // `data` and `dataDir` are initialised from the members above them, so these three must stay
    // in this order.
    platform::testing::TempDir dir;
    fs::path data = dir.path() / "data";
    platform::testing::ScopedUserDir dataDir{platform::testing::UserDir::Data, data};

    void SetUp() override {
        fs::create_directories(data / "saves");
        touch(data / "saves" / "slot1.json");
        touch(dir.path() / "outside.txt");
    }
    static void touch(const fs::path& file) { std::ofstream(file) << "x"; }
};

TEST_F(FileSystemTest, PathsAreJoinedUnderTheAppDirectories) {
    EXPECT_EQ(FileSystem::getDataPath("saves/slot1.json"), (data / "saves/slot1.json").string());
    EXPECT_EQ(FileSystem::getDataPath(""), data.string());
    // The assets directory is not fixed by the test, so only the end of the path is checked: 14 is
    // the length of "Movie/comp.mp4", and its last match must start that far from the end.
    EXPECT_EQ(FileSystem::getAssetPath("Movie/comp.mp4").rfind("Movie/comp.mp4"),
              FileSystem::getAssetPath("Movie/comp.mp4").size() - 14);
}

TEST_F(FileSystemTest, ExistsAndDeleteActOnlyOnFilesInsideTheDataDirectory) {
    struct Case {
        const char* path;
        bool exists;
    };
    // "saves" is there but is a directory, not a file. Both climbing paths lead to outside.txt,
    // which does exist, so their false comes from the path check and not from a missing file.
    for (const Case& c :
         {Case{"saves/slot1.json", true}, Case{"saves/none.json", false}, Case{"saves", false},
          Case{"../outside.txt", false}, Case{"saves/../../outside.txt", false}, Case{"", false}}) {
        EXPECT_EQ(FileSystem::exists(c.path), c.exists) << c.path;
    }
    const std::string absolute = (dir.path() / "outside.txt").string();
    EXPECT_FALSE(FileSystem::exists(absolute));

    for (const char* refused : {"saves/none.json", "saves", "../outside.txt", ""})
        EXPECT_FALSE(FileSystem::Delete(refused)) << refused;
    EXPECT_FALSE(FileSystem::Delete(absolute));
    EXPECT_TRUE(fs::exists(dir.path() / "outside.txt"));
    EXPECT_TRUE(fs::is_directory(data / "saves"));

    EXPECT_TRUE(FileSystem::Delete("saves/slot1.json"));
    EXPECT_FALSE(FileSystem::exists("saves/slot1.json"));
    // True means that this call removed the file, so repeating it gives false.
    EXPECT_FALSE(FileSystem::Delete("saves/slot1.json"));
}

TEST_F(FileSystemTest, DirectoriesAreMadeAndRemovedWhereTheyAreNamed) {
    const fs::path nested = dir.path() / "a" / "b";
    FileSystem::createDirectoryIfNotExists(nested.string());
    FileSystem::createDirectoryIfNotExists(nested.string());  // already there
    EXPECT_TRUE(fs::is_directory(nested));
    touch(nested / "f.txt");

    const fs::path top = dir.path() / "a";
    // "a" still holds "b", so removal without `recursive` throws and has to leave the contents
    // alone.
    EXPECT_THROW(FileSystem::deleteDirectoryIfExists(top.string(), false), fs::filesystem_error);
    EXPECT_TRUE(fs::exists(nested / "f.txt"));  // nothing lost
    FileSystem::deleteDirectoryIfExists(top.string(), true);
    EXPECT_FALSE(fs::exists(top));
    FileSystem::deleteDirectoryIfExists(top.string(), false);  // absent: nothing to do

    // A plain file already has the name, which is an error, unlike the existing directory accepted
    // above.
    touch(dir.path() / "plain");
    EXPECT_THROW(FileSystem::createDirectoryIfNotExists((dir.path() / "plain").string()),
                 fs::filesystem_error);
}

}  // namespace
}  // namespace Corvane::Runtime::Utils
