#pragma once
// Paths under the app's read-only streaming assets and its persistent data directory, and
// small file and directory operations.

#include <string>
#include <string_view>

namespace Corvane::Runtime::Utils {

struct FileSystem {
    FileSystem() = delete;

    // Combine(streaming-assets directory, path) and Combine(data directory, path); a rooted
    // `path` stands for itself, as Combine has it.
    static std::string getAssetPath(std::string_view path);
    static std::string getDataPath(std::string_view path);

    // On the file at getDataPath(path). A rooted path or one with a ".." part would reach
    // outside the data directory: it exists for neither, and deleting it fails.
    static bool exists(std::string_view path);
    // (`delete` is a C++ keyword.) True when the file was removed; false for any failure,
    // never throws.
    static bool Delete(std::string_view path) noexcept;

    // On `path` itself. Both throw std::filesystem::filesystem_error when the directory cannot
    // be made or removed (a non-empty one without `recursive`, for instance).
    static void createDirectoryIfNotExists(std::string_view path);
    static void deleteDirectoryIfExists(std::string_view path, bool recursive);
};

}  // namespace Corvane::Runtime::Utils
