/*
 * Joins path parts with '/' and extracts the name of the directory that holds a path's last
 * component. Both work on text alone, without consulting the file system.
 */
#include "toolkit/extensions/path_extensions.h"

namespace Corvane::Extensions {

namespace {

template <class Parts>
std::string combine(const Parts& paths) {
    std::string result;
    for (std::string_view part : paths) {
        if (part.empty()) continue;
        // A part starting with '/' discards all before it: "a", "/b", "c" give "/b/c". The first
        // non-empty part is taken without a separator.
        if (part.front() == '/' || result.empty()) {
            result.assign(part);
        } else {
            if (result.back() != '/') result += '/';
            result.append(part);
        }
    }
    return result;
}

}  // namespace

std::string PathExtensions::Combine(std::initializer_list<std::string_view> paths) {
    return combine(paths);
}

std::string PathExtensions::Combine(const std::vector<std::string>& paths) {
    return combine(paths);
}

std::string PathExtensions::GetDirectoryName(std::string_view path) {
    const auto lastSeparator = path.rfind('/');
    if (lastSeparator == std::string_view::npos) return "";
    std::string_view directory = path.substr(0, lastSeparator);
    // Trims repeated separators, so "a/b//c" gives "b". For "/c" nothing remains and the result is
    // empty.
    while (!directory.empty() && directory.back() == '/')
        directory.remove_suffix(1);
    const auto start = directory.rfind('/');
    return std::string(start == std::string_view::npos ? directory : directory.substr(start + 1));
}

}  // namespace Corvane::Extensions
