// Files replaced whole while others replace them too, as servers sharing a data directory do.

#include "server/atomic_file.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/test_dir.h"

namespace pallix::server {
namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writers of one file at once each finish, the file always holds one writer's whole text, and
// no temporary file stays behind.
TEST(AtomicFile, WritersAtOnceNeverSpoilEachOther) {
    TestDir dir;
    const auto file = dir.path() / "operations.json";
    constexpr int kWriters = 4;
    constexpr int kWrites = 50;
    std::vector<std::string> texts;
    for (int w = 0; w < kWriters; ++w)
        texts.push_back(std::string(8192, static_cast<char>('a' + w)) + "\n");
    std::vector<int> failures(kWriters, 0);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kWrites; ++i) {
                try {
                    writeFileAtomically(file, texts[static_cast<std::size_t>(w)]);
                } catch (const std::exception&) {
                    ++failures[static_cast<std::size_t>(w)];
                }
            }
        });
    }
    int spoilt = 0;
    const std::set<std::string> whole(texts.begin(), texts.end());
    for (int i = 0; i < 500; ++i) {
        const std::string seen = contentOf(file);
        if (!seen.empty() && whole.count(seen) == 0) ++spoilt;
    }
    for (auto& w : writers)
        w.join();
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(failures[static_cast<std::size_t>(w)], 0) << "writer " << w;
    EXPECT_EQ(spoilt, 0);
    EXPECT_EQ(whole.count(contentOf(file)), 1u);
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "a temporary file stayed behind";
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A file that cannot be replaced is left as it was, with no temporary beside it.
TEST(AtomicFile, AFailedReplaceLeavesTheFileAndNoTemporary) {
    TestDir dir;
    const auto target = dir.path() / "taken";
    std::filesystem::create_directories(target / "inside");  // a full directory: no rename
    EXPECT_THROW(writeFileAtomically(target, "text\n"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace pallix::server
