/*
 * Takes the group and other permission bits off the data directory and a fixed list of files
 * inside it. Both functions read the current mode first and leave alone what is already closed;
 * otherwise they go through narrow, which changes the mode, throws if that fails, and only then
 * logs the old one.
 */
#include "server/data_directory.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace pallix::server {

namespace fs = std::filesystem;

namespace {

constexpr auto kOthers = fs::perms::group_all | fs::perms::others_all;

std::string octal(fs::perms perms) {
    // Four octal digits and the terminator fit, since the mask keeps at most 07777.
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(perms & fs::perms::mask));
    return text;
}

// Narrows `path` to its owner's bits; a log line says what it was.
void narrow(const fs::path& path, fs::perms perms, ServerLog& log) {
    std::error_code error;
    // Only the bits for group and others are cleared, so 0755 becomes 0700 and 0644 becomes 0600.
    fs::permissions(path, perms & ~kOthers, fs::perm_options::replace, error);
    if (error) {
        throw std::runtime_error("cannot make " + path.string() +
                                 " owner-only: " + error.message());
    }
    log.write("secured", {{"path", path.string()}, {"was", octal(perms)}});
}

}  // namespace

void secureDataDirectory(const fs::path& dir, ServerLog& log) {
    // True only when the directory was made just now. Its mode then came from the umask, so it is
    // set explicitly.
    if (fs::create_directories(dir)) {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
        return;
    }
    struct stat info {};
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw std::runtime_error("the data directory " + dir.string() + " is not a directory");
    }
    const fs::perms perms = fs::status(dir).permissions();
    // A closed directory is accepted before the owner is looked at, so ownership matters only when
    // the mode has to change.
    if ((perms & kOthers) == fs::perms::none) return;
    if (info.st_uid != geteuid()) {
        throw std::runtime_error("the data directory " + dir.string() + " (mode " + octal(perms) +
                                 ") may be read by others and belongs to user " +
                                 std::to_string(info.st_uid) +
                                 ", not this server's: make it owner-only or use another");
    }
    narrow(dir, perms, log);
}

void secureDataFiles(const fs::path& dir, ServerLog& log) {
    for (const char* name : {"pallix.db", "pallix.db-wal", "pallix.db-shm", "tls/server.key",
                             "admin.token", "operations.json"}) {
        const fs::path file = dir / name;
        std::error_code error;
        // Looks at the entry itself, not at a link's target, so symbolic links are passed over
        // like missing files.
        const fs::file_status status = fs::symlink_status(file, error);
        if (error || !fs::is_regular_file(status)) continue;
        if ((status.permissions() & kOthers) != fs::perms::none) {
            narrow(file, status.permissions(), log);
        }
    }
}

}  // namespace pallix::server
