/*
 * Fills and flushes a temporary file first and renames it last, so the name `file` never leads to
 * half-written content.
 */
#include "server/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace pallix::server {

void writeFileAtomically(const std::filesystem::path& file, std::string_view text) {
    // mkostemp picks a name that does not exist yet and makes it 0600.
    std::string temporary = file.string() + ".XXXXXX";
    // Replaces the X's in place, so `temporary` then holds the real name for unlink and rename.
    // Being in the same directory keeps the rename within one file system.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot write beside " + file.string() + ": " +
                                 std::strerror(errno));
    }
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take fewer bytes than offered; the loop goes on from there.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(temporary.c_str());
            throw std::runtime_error("cannot write " + temporary);
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // After a failed flush the rename is not even tried, so the old content stays.
    if (!synced || std::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("cannot replace " + file.string());
    }
}

}  // namespace pallix::server
