#include "server/operations.h"

namespace pallix::server {

platform::json::Version Operations::supportedVersion() const {
    const std::lock_guard lock(mutex_);
    return supported_;
}

void Operations::supportedVersion(platform::json::Version version) {
    const std::lock_guard lock(mutex_);
    supported_ = version;
}

}  // namespace pallix::server
