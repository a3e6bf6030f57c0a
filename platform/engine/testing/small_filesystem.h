#pragma once
// A filesystem of a few kilobytes for one test, to see what code does when the device's
// storage is full: a tmpfs mounted on a fresh temporary directory inside a mount namespace of
// this process's own, so that nothing outside the test sees it and it goes with the process.
// Making one takes root, or unprivileged user namespaces (then only in a process that has no
// thread yet); available() says whether it worked, whyNot() why not.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "platform/engine/testing/temp_dir.h"

namespace platform::testing {

class SmallFilesystem {
  public:
    explicit SmallFilesystem(std::size_t bytes) : dir_("pallix-small-fs") {
        if (!ownMountNamespace()) return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            whyNot_ = std::string("mount tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFilesystem() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool available() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }
    const std::filesystem::path& path() const { return dir_.path(); }

    // Takes every byte left, so that the next write that needs one fails with ENOSPC.
    void fill() {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return;
        static const char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) > 0) {
        }
        ::close(fd);
    }
    // Gives the bytes back.
    void makeRoom() { ::unlink(filler().c_str()); }

  private:
    std::string filler() const { return (dir_.path() / ".filler").string(); }

    bool ownMountNamespace() {
        if (::unshare(CLONE_NEWNS) != 0) {
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                whyNot_ = std::string("no mount namespace of its own: ") + std::strerror(errno);
                return false;
            }
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << uid << " " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << gid << " " << gid << " 1";
        }
        // Nothing mounted here travels back to the namespace it came from.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            whyNot_ = std::string("private mounts: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    TempDir dir_;
    bool mounted_ = false;
    std::string whyNot_;
};

}  // namespace platform::testing
