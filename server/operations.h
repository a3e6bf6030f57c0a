#pragma once
// The switches an operator turns while the server runs: maintenance (every call answers 5)
// and the oldest supported client version (older ones answer 6). Read by every request.

#include <atomic>
#include <mutex>
#include <string>

#include "platform/json/version.h"

namespace pallix::server {

class Operations {
  public:
    explicit Operations(platform::json::Version supported) : supported_(supported) {}

    bool maintenance() const { return maintenance_.load(); }
    void maintenance(bool on) { maintenance_.store(on); }

    platform::json::Version supportedVersion() const;
    void supportedVersion(platform::json::Version version);

  private:
    std::atomic<bool> maintenance_{false};
    mutable std::mutex mutex_;
    platform::json::Version supported_;
};

}  // namespace pallix::server
