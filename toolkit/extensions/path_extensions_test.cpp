/*
 * Pins down how path parts are joined and how the holding directory's name is found, using plain
 * string comparisons with no file system access.
 */
#include "toolkit/extensions/path_extensions.h"

#include <gtest/gtest.h>

namespace Corvane::Extensions {
namespace {

TEST(PathExtensions, Combine) {
    EXPECT_EQ(PathExtensions::Combine(), "");
    EXPECT_EQ(PathExtensions::Combine("a"), "a");
    EXPECT_EQ(PathExtensions::Combine("a", "b", "c.txt"), "a/b/c.txt");
    EXPECT_EQ(PathExtensions::Combine("a/", "b"), "a/b");
    // Empty parts leave no separator behind, neither at the start nor between "a" and "b".
    EXPECT_EQ(PathExtensions::Combine("", "a", "", "b"), "a/b");
    EXPECT_EQ(PathExtensions::Combine("a", "/root", "b"), "/root/b");
    EXPECT_EQ(PathExtensions::Combine(std::vector<std::string>{"x", "y"}), "x/y");
    const std::string dir = "cache";
    EXPECT_EQ(PathExtensions::Combine(dir, std::string_view("bundle.asset")), "cache/bundle.asset");
}

TEST(PathExtensions, GetDirectoryNameIsTheNameOfTheHoldingDirectory) {
    // A trailing separator leaves an empty last name, so "a/b/" is held by "b"; doubled separators
    // count as one.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"a/b/c.txt", "b"}, {"b/c.txt", "b"}, {"/a/c.txt", "a"}, {"c.txt", ""},
        {"/c.txt", ""},     {"a/b/", "b"},    {"a//b//c", "b"},  {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathExtensions::GetDirectoryName(c.path), c.name);
    }
}

}  // namespace
}  // namespace Corvane::Extensions
