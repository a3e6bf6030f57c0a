/*
 * Joins relative paths to the app's directories and runs small file operations. exists and Delete
 * let a path through staysInside before joining it to the data directory, while the two directory
 * operations take their path as given, without that check.
 */
#include "toolkit/utils/file_system.h"

#include <filesystem>

#include "platform/engine/application.h"
#include "platform/engine/files.h"
#include "toolkit/extensions/path_extensions.h"

namespace Corvane::Runtime::Utils {

namespace fs = std::filesystem;
using Corvane::Extensions::PathExtensions;

namespace {

// Judges the text of the path alone. Only a whole ".." part counts, so "a..b" passes, while
// "saves/../x" is refused although it would end up inside.
bool staysInside(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string FileSystem::getAssetPath(std::string_view path) {
    return PathExtensions::Combine(platform::Application::streamingAssetsPath().string(), path);
}

std::string FileSystem::getDataPath(std::string_view path) {
    return PathExtensions::Combine(platform::Application::persistentDataPath().string(), path);
}

bool FileSystem::exists(std::string_view path) {
    return staysInside(path) && platform::files::isFile(getDataPath(path));
}

bool FileSystem::Delete(std::string_view path) noexcept {
    // An exception leaving a noexcept function ends the program, so the path building is inside
    // the try as well.
    try {
        return staysInside(path) && platform::files::removeFile(getDataPath(path));
    } catch (...) {
        return false;
    }
}

void FileSystem::createDirectoryIfNotExists(std::string_view path) {
    platform::files::createDirectories(fs::path(path));
}

void FileSystem::deleteDirectoryIfExists(std::string_view path, bool recursive) {
    platform::files::removeDirectory(fs::path(path), recursive);
}

}  // namespace Corvane::Runtime::Utils
