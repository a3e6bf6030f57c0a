#pragma once
// Path helpers over "/"-separated paths, the separator of every platform the app runs on.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Extensions {

struct PathExtensions {
    PathExtensions() = delete;

    // Joins the parts in order from "": a separator goes between two parts unless the first
    // already ends in one, an empty part adds nothing, and a rooted part ("/...") discards
    // what came before.
    static std::string Combine(std::initializer_list<std::string_view> paths);
    static std::string Combine(const std::vector<std::string>& paths);
    template <class... Parts>
    static std::string Combine(const Parts&... parts) {
        return Combine({std::string_view(parts)...});
    }

    // The name of the directory that holds `path`: "b" for "a/b/c.txt", "" when the path names
    // no directory ("c.txt", "/c.txt").
    static std::string GetDirectoryName(std::string_view path);
};

}  // namespace Corvane::Extensions
