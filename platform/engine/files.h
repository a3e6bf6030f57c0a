#pragma once
// The file operations that code above the platform layer needs, so that it never calls the
// file system itself. Questions answer false on any error; operations that must not fail
// quietly throw std::filesystem::filesystem_error.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform::files {

// A regular file (through symbolic links).
bool isFile(const std::filesystem::path& path);
// A directory itself, not a link to one.
bool isDirectory(const std::filesystem::path& path);

// Removes a file (or a link); false for a directory, a missing file or any failure.
bool removeFile(const std::filesystem::path& path) noexcept;

// Makes the directory and its parents when missing.
void createDirectories(const std::filesystem::path& path);
// Removes a directory (with everything in it when `recursive`; an empty one otherwise, and a
// non-empty one is an error). Nothing happens when `path` is no directory.
void removeDirectory(const std::filesystem::path& path, bool recursive);

// The bytes of a regular file; nothing when it is missing, no regular file, or unreadable.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path);

}  // namespace platform::files
