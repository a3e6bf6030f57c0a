#pragma once
// Whole-file reads and atomic, owner-only replacement of a file.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/prefs/file_system.h"

namespace platform::prefs {

// A failed system call; the message names the call, the path and the reason.
class FileError : public std::runtime_error {
  public:
    explicit FileError(const std::string& message, int code = 0)
        : std::runtime_error(message), code_(code) {}
    // The errno of the call, 0 when no call failed.
    int code() const { return code_; }

  private:
    int code_;
};

// The whole content of `path`, or nothing when there is no such file. FileError when it
// exists but cannot be read (or is not a regular file).
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Puts `content` at `path` so that a reader (or a crash) sees either the old file or the new
// one, never a mix: a temporary file in the same directory, created with mode 0600, is
// written, flushed to disk and renamed over `path`, and the directory is flushed. On failure
// (FileError) the temporary file is removed and the old file is left as it was.
void replaceFileAtomically(const std::filesystem::path& path, std::string_view content,
                           FileSystem& fs = FileSystem::real());

// Removes the temporary files that replacements of `path` left behind when the process died
// between creating and renaming them. Only regular files named exactly as replaceFileAtomically
// names them (path + ".tmp-" + six letters or digits) go; `path` itself and anything else in
// the directory stay. Returns how many were removed; failures are logged, never thrown. Call it
// before this process writes `path`: a replacement running at that moment would lose its file.
std::size_t removeStaleTemporaries(const std::filesystem::path& path);

}  // namespace platform::prefs
