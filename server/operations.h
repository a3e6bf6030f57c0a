#pragma once
// The switches an operator turns while the server runs: maintenance (every call answers 5)
// and the oldest supported client version (older ones answer 6). Read by every request.
//
// With a state file they outlive a restart: what the operator last switched is written there
// (atomically) and read back at start, over the defaults of the rules, so that a server put
// into maintenance for an upgrade comes back in maintenance. The file is also watched: every
// read looks whether it was replaced, so that a switch made at one of several servers sharing
// the data directory holds at all of them from their next call.

#include <filesystem>
#include <mutex>
#include <string>

#include "platform/json/version.h"

namespace pallix::server {

class Operations {
  public:
    // Without a file, the switches live in memory only.
    explicit Operations(platform::json::Version supported) : supported_(supported) {}
    // std::runtime_error naming the file when it exists but is not a state this server wrote.
    Operations(platform::json::Version supported, std::filesystem::path stateFile);

    bool maintenance() const;
    void maintenance(bool on);

    platform::json::Version supportedVersion() const;
    void supportedVersion(platform::json::Version version);

  private:
    // The file's identity as stat tells it: a replacement has another inode or time.
    struct FileStamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        long long seconds = 0, nanoseconds = 0, size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    FileStamp stamp() const;
    // Takes up the file's state when another server replaced it. Under mutex_. A file gone bad
    // meanwhile leaves the last good state in force.
    void follow() const;
    // Writes the state to the file, if there is one; throws when it cannot. Under mutex_.
    void save(bool maintenance, const platform::json::Version& supported) const;

    mutable std::mutex mutex_;
    mutable bool maintenance_ = false;
    mutable platform::json::Version supported_;
    mutable FileStamp seen_;
    std::filesystem::path stateFile_;
};

// "operations.json" in the data directory.
std::filesystem::path operationsFile(const std::filesystem::path& dataDir);

}  // namespace pallix::server
