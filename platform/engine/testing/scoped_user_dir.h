#pragma once
// Points one of the app's user directories (Application::persistentDataPath or cachePath) at a
// directory of the test's own while the guard lives, then puts back the setting it found: the
// previous value, or none. Tests that share a process must not see each other's files, nor
// the user's.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/testing/temp_dir.h"

namespace platform::testing {

enum class UserDir { Data, Cache };

class ScopedUserDir {
  public:
    // A fresh temporary directory, removed at the end.
    explicit ScopedUserDir(UserDir which) : owned_(std::in_place) { point(which, owned_->path()); }
    // `dir` as it is: neither made nor removed here.
    ScopedUserDir(UserDir which, std::filesystem::path dir) { point(which, std::move(dir)); }
    ~ScopedUserDir() {
        if (previous_)
            ::setenv(variable_, previous_->c_str(), 1);
        else
            ::unsetenv(variable_);
    }
    ScopedUserDir(const ScopedUserDir&) = delete;
    ScopedUserDir& operator=(const ScopedUserDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    // The environment overrides, which Application reads before anything but the command line.
    static const char* variableOf(UserDir which) {
        return which == UserDir::Data ? "PALLIX_DATA_DIR" : "PALLIX_CACHE_DIR";
    }
    void point(UserDir which, std::filesystem::path dir) {
        variable_ = variableOf(which);
        path_ = std::move(dir);
        if (const char* old = std::getenv(variable_)) previous_ = old;
        ::setenv(variable_, path_.c_str(), 1);
    }

    std::optional<TempDir> owned_;  // outlives the setting that names it
    std::filesystem::path path_;
    const char* variable_ = nullptr;
    std::optional<std::string> previous_;
};

}  // namespace platform::testing
