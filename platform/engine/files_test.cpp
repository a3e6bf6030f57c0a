/*
 * Checks the file operations against a real temporary directory that is filled afresh for each
 * test. The fixture holds one of each kind of path: a file, a folder that is not empty, and a link
 * to that folder. Each test calls the operations and then asks isFile or isDirectory, or compares
 * the bytes read, to see what is on disk.
 */
#include "platform/engine/files.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/testing/temp_dir.h"

namespace platform::files {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    // Must stay the first member, because the initialisers of the paths below call dir.path().
    testing::TempDir dir{"pallix-files"};
    fs::path file = dir.path() / "note.txt";
    fs::path folder = dir.path() / "folder";
    fs::path link = dir.path() / "link";

    void SetUp() override {
        // The explicit length 3 keeps the zero byte and the b after it; built from the bare
        // literal, the string would end after the a.
        std::ofstream(file, std::ios::binary) << std::string("a\0b", 3);
        fs::create_directories(folder / "inner");
        std::ofstream(folder / "inner" / "x") << "x";
        fs::create_directory_symlink(folder, link);
    }
};

TEST_F(FilesTest, QuestionsTellFilesFromDirectoriesAndLinks) {
    struct Case {
        const char* name;
        fs::path path;
        bool file, directory;
    };
    const Case cases[] = {
        {"file", file, true, false},
        {"directory", folder, false, true},
        {"link to a directory", link, false, false},
        {"missing", dir.path() / "missing", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isFile(c.path), c.file);
        EXPECT_EQ(isDirectory(c.path), c.directory);
    }
}

TEST_F(FilesTest, ReadsWholeFilesAndNothingElse) {
    // The zero in the middle shows that reading goes by file length and not by a terminator.
    EXPECT_EQ(readFile(file), (std::vector<std::uint8_t>{'a', 0, 'b'}));
    EXPECT_EQ(readFile(folder), std::nullopt);
    EXPECT_EQ(readFile(dir.path() / "missing"), std::nullopt);
}

TEST_F(FilesTest, RemovingAFileNeverTakesADirectory) {
    EXPECT_FALSE(removeFile(folder));
    EXPECT_TRUE(isDirectory(folder));
    EXPECT_FALSE(removeFile(dir.path() / "missing"));
    EXPECT_TRUE(removeFile(link));  // the link goes, what it points at stays
    EXPECT_TRUE(isDirectory(folder));
    EXPECT_TRUE(removeFile(file));
    EXPECT_FALSE(isFile(file));
}

TEST_F(FilesTest, DirectoriesAreMadeAndRemovedOnlyAsAsked) {
    createDirectories(dir.path() / "a" / "b");
    EXPECT_TRUE(isDirectory(dir.path() / "a" / "b"));
    // A second call for an existing directory must pass without an exception.
    createDirectories(dir.path() / "a" / "b");  // already there

    EXPECT_THROW(removeDirectory(folder, false), fs::filesystem_error);  // not empty
    EXPECT_TRUE(isDirectory(folder / "inner"));
    removeDirectory(file, true);  // no directory: nothing happens
    EXPECT_TRUE(isFile(file));
    removeDirectory(folder, true);
    EXPECT_FALSE(isDirectory(folder));
    // The parent here is a regular file, so no directory can be made below it and the error has to
    // reach the caller.
    EXPECT_THROW(createDirectories(file / "under"), fs::filesystem_error);
}

}  // namespace
}  // namespace platform::files
