#pragma once
// Slows down password guessing: after 5 failed sign-ins within a minute, from one address or
// for one operator name, further attempts are refused for a minute, right or wrong. Kept in
// memory: each host counts its own.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace pallix::server {

class SignInLimiter {
  public:
    static constexpr int kFailures = 5;
    static constexpr std::int64_t kWindowSeconds = 60;

    // False when `address` or `name` must wait.
    bool allowed(const std::string& address, const std::string& name, std::int64_t now);
    void failed(const std::string& address, const std::string& name, std::int64_t now);
    void succeeded(const std::string& name);

  private:
    struct Count {
        int failures = 0;
        std::int64_t since = 0;
    };
    bool blocked(const std::string& key, std::int64_t now);
    void count(const std::string& key, std::int64_t now);

    std::mutex mutex_;
    std::map<std::string, Count> counts_;
};

}  // namespace pallix::server
