#pragma once
// The file-system calls behind an atomic file replacement, as one seam: the real ones by
// default, so that a test can put a recorder in between and see which calls were made, in
// which order, on what. Each returns what its POSIX call returns and leaves errno as it set it.

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace platform::prefs {

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // mkostemp(pathTemplate, O_CLOEXEC): fills in the template's XXXXXX.
    virtual int createTemporary(std::string& pathTemplate);
    virtual int setOwnerOnly(int fd);  // fchmod 0600
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& path);
    // open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC)
    virtual int openDirectory(const std::string& path);

    // The real calls, for everyone who has no other.
    static FileSystem& real();
};

}  // namespace platform::prefs
