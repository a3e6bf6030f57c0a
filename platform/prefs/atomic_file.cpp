/*
 * Reads a file in one go, and replaces one through a temporary sibling that is written, flushed
 * and renamed over it. A replacement goes through the FileSystem it is given, while reading and
 * the clean-up of leftovers call the system directly. The clean-up recognises leftovers by name,
 * so the pattern it checks and the one a replacement builds must stay in step. Failed system calls
 * become a FileError carrying errno, except in the directory flush and the clean-up, which do not
 * raise it.
 */
#include "platform/prefs/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/log.h"

namespace platform::prefs {
namespace {

[[noreturn]] void fail(std::string_view call, const std::filesystem::path& path, int error) {
    throw FileError(std::string(call) + " " + path.string() + ": " + std::strerror(error), error);
}

// Closes on scope exit unless released; keeps every early return from leaking a descriptor.
class Descriptor {
  public:
    explicit Descriptor(int fd, FileSystem& fs = FileSystem::real()) : fd_(fd), fs_(fs) {}
    ~Descriptor() {
        if (fd_ >= 0) fs_.close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Leaves -1 behind, so the destructor no longer closes what was handed over.
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
    FileSystem& fs_;
};

// A write may take only part of the buffer, so the loop drops what was taken and offers the rest:
// of 10 bytes with 4 accepted, the next call gets the last 6. Empty content makes no call. An
// interrupted call wrote nothing and is repeated.
void writeAll(FileSystem& fs, int fd, std::string_view content, const std::filesystem::path& path) {
    while (!content.empty()) {
        const ssize_t written = fs.write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("write", path, errno);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable. The new file is already in place when this runs, so a
// failure here is reported in the log rather than as a failed replacement.
void syncDirectory(FileSystem& fs, const std::filesystem::path& dir) {
    const Descriptor fd{fs.openDirectory(dir.string()), fs};
    if (fd.get() < 0 || fs.fsync(fd.get()) != 0)
        Log::warning("[AtomicFile] Could not flush directory " + dir.string() + ": " +
                     std::strerror(errno));
}

constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryRandomChars = 6;  // mkostemp's XXXXXX

// The length is compared first, which keeps the substr and the loop within bounds. For
// preferences.json the stem is 16 + 5 = 21, so a match has 27 characters:
// preferences.json.tmp-a1B2c3 passes, preferences.json.corrupt with 24 does not.
bool isTemporaryOf(const std::string& candidate, const std::string& fileName) {
    const std::size_t stem = fileName.size() + kTemporaryInfix.size();
    if (candidate.size() != stem + kTemporaryRandomChars) return false;
    if (!candidate.starts_with(fileName) ||
        std::string_view(candidate).substr(fileName.size(), kTemporaryInfix.size()) !=
            kTemporaryInfix)
        return false;
    for (std::size_t i = stem; i < candidate.size(); ++i) {
        const char c = candidate[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    const Descriptor fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        fail("open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail("fstat", path, errno);
    // Opening a directory read-only succeeds, so the type has to be checked before reading. The
    // error keeps code 0, as no call failed.
    if (!S_ISREG(info.st_mode)) throw FileError(path.string() + " is not a regular file");

    std::string content;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("read", path, errno);
        }
        // End of file, not the size from fstat, marks the end of the content. An empty file gives
        // an empty string, distinct from the nullopt of a missing one.
        if (got == 0) return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

std::size_t removeStaleTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path dir =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    const std::string fileName = path.filename().string();
    std::size_t removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    if (ec) return 0;  // no directory yet: nothing was left behind
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (!isTemporaryOf(name, fileName) || !it->is_regular_file(kind)) continue;
        // A file that is already gone gives false without an error, and is neither counted nor
        // logged.
        if (std::filesystem::remove(it->path(), kind))
            ++removed;
        else if (kind)
            Log::warning("[AtomicFile] Could not remove " + it->path().string() + ": " +
                         kind.message());
    }
    if (ec) Log::warning("[AtomicFile] Could not list " + dir.string() + ": " + ec.message());
    return removed;
}

void replaceFileAtomically(const std::filesystem::path& path, std::string_view content,
                           FileSystem& fs) {
    // Beside the target, because rename cannot cross file systems. The X's are filled in within
    // this string, so afterwards it names the file actually created.
    std::string temporary = path.string() + std::string(kTemporaryInfix) + "XXXXXX";
    // mkostemp creates the file with mode 0600 itself, so it is never readable by others.
    Descriptor fd{fs.createTemporary(temporary), fs};
    // Outside the try, since there is no file to unlink yet.
    if (fd.get() < 0) fail("create", temporary, errno);
    try {
        // Exactly 0600 whatever the umask took away.
        if (fs.setOwnerOnly(fd.get()) != 0) fail("fchmod", temporary, errno);
        writeAll(fs, fd.get(), content, temporary);
        // Has to precede the rename; otherwise a crash could leave the final name on a file whose
        // data never reached the disk.
        if (fs.fsync(fd.get()) != 0) fail("fsync", temporary, errno);
        // Released first, so the destructor cannot close the same number again even when close
        // reports an error.
        if (fs.close(fd.release()) != 0) fail("close", temporary, errno);
        if (fs.rename(temporary, path.string()) != 0) fail("rename", path, errno);
    } catch (...) {
        // The exception in flight already carries its errno, so this call may change it.
        fs.unlink(temporary);
        throw;
    }
    syncDirectory(fs, path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
}

}  // namespace platform::prefs
