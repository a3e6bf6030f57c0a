#include "toolkit/utils/file_system.h"

#include <filesystem>

#include "platform/engine/application.h"
#include "toolkit/extensions/path_extensions.h"

namespace Corvane::Runtime::Utils {

namespace fs = std::filesystem;
using Corvane::Extensions::PathExtensions;

namespace {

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
    if (!staysInside(path)) return false;
    std::error_code ec;
    return fs::is_regular_file(getDataPath(path), ec);
}

bool FileSystem::Delete(std::string_view path) noexcept {
    try {
        if (!staysInside(path)) return false;
        const fs::path file = getDataPath(path);
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(file, ec))) return false;
        return fs::remove(file, ec) && !ec;
    } catch (...) {
        return false;
    }
}

void FileSystem::createDirectoryIfNotExists(std::string_view path) {
    const fs::path dir(path);
    if (!fs::is_directory(dir)) fs::create_directories(dir);
}

void FileSystem::deleteDirectoryIfExists(std::string_view path, bool recursive) {
    const fs::path dir(path);
    if (!fs::is_directory(fs::symlink_status(dir))) return;
    if (recursive)
        fs::remove_all(dir);
    else
        fs::remove(dir);  // throws for a directory that is not empty
}

}  // namespace Corvane::Runtime::Utils
