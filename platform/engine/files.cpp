/*
 * Wraps std::filesystem and a binary stream behind calls that report trouble in two ways. File
 * system errors become false or an empty optional in the questions, in removeFile and in readFile,
 * while createDirectories and removeDirectory let filesystem_error through.
 */
#include "platform/engine/files.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace platform::files {

namespace fs = std::filesystem;

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    // symlink_status looks at the path itself without following it. A link to a directory
    // therefore answers false, so removeDirectory leaves it alone and removeFile may unlink it.
    return fs::is_directory(fs::symlink_status(path, ec));
}

bool removeFile(const fs::path& path) noexcept {
    try {
        if (isDirectory(path)) return false;
        std::error_code ec;
        return fs::remove(path, ec) && !ec;
    } catch (...) {
        return false;
    }
}

void createDirectories(const fs::path& path) {
    if (!fs::is_directory(path)) fs::create_directories(path);
}

void removeDirectory(const fs::path& path, bool recursive) {
    if (!isDirectory(path)) return;
    if (recursive)
        fs::remove_all(path);
    else
        fs::remove(path);  // throws for a directory that is not empty
}

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& path) {
    if (!isFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace platform::files
