/*
 * Counts failed sign-ins in one map shared by addresses and names, whose keys the prefixes "a:"
 * and "n:" keep apart. allowed only asks; the counts move through failed and succeeded, so the
 * caller has to report each outcome.
 */
#include "server/console/sign_in_limiter.h"

namespace pallix::server {

// Needs mutex_ held by the caller, as count does: the public methods lock it once, and it cannot
// be locked twice.
bool SignInLimiter::blocked(const std::string& key, std::int64_t now) {
    const auto it = counts_.find(key);
    if (it == counts_.end()) return false;
    if (now - it->second.since >= kWindowSeconds) {
        counts_.erase(it);
        return false;
    }
    return it->second.failures >= kFailures;
}

void SignInLimiter::count(const std::string& key, std::int64_t now) {
    Count& c = counts_[key];
    // The window starts at its first failure and later ones do not move it: failures at 0, 10, 20,
    // 30 and 40 block until 60.
    if (c.failures == 0 || now - c.since >= kWindowSeconds) c = {0, now};
    ++c.failures;
}

bool SignInLimiter::allowed(const std::string& address, const std::string& name, std::int64_t now) {
    const std::lock_guard lock(mutex_);
    // A guessing run cannot grow the table without bound: old entries go when it is large.
    if (counts_.size() > 10'000) {
        for (auto it = counts_.begin(); it != counts_.end();) {
            it = now - it->second.since >= kWindowSeconds ? counts_.erase(it) : std::next(it);
        }
    }
    const bool byAddress = blocked("a:" + address, now);
    const bool byName = blocked("n:" + name, now);
    return !byAddress && !byName;
}

void SignInLimiter::failed(const std::string& address, const std::string& name, std::int64_t now) {
    const std::lock_guard lock(mutex_);
    count("a:" + address, now);
    count("n:" + name, now);
}

void SignInLimiter::succeeded(const std::string& name) {
    const std::lock_guard lock(mutex_);
    // The address keeps its count, so signing in to one account does not clear failures made
    // against others.
    counts_.erase("n:" + name);
}

}  // namespace pallix::server
