/*
 * Forwards each step of a file replacement to its POSIX call and adds no retry or error handling,
 * so callers deal with EINTR, short writes and errno themselves.
 */
#include "platform/prefs/file_system.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::prefs {

int FileSystem::createTemporary(std::string& pathTemplate) {
    // The call overwrites the X's inside the caller's string, whose length stays the same.
    return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
}

int FileSystem::setOwnerOnly(int fd) {
    return ::fchmod(fd, S_IRUSR | S_IWUSR);
}

ssize_t FileSystem::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileSystem::fsync(int fd) {
    return ::fsync(fd);
}

int FileSystem::close(int fd) {
    return ::close(fd);
}

int FileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileSystem::unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

int FileSystem::openDirectory(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FileSystem& FileSystem::real() {
    // Created on first use and shared by all callers, which works because the class holds no data.
    static FileSystem system;
    return system;
}

}  // namespace platform::prefs
