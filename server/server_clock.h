#pragma once
// The server's own clock, in whole UTC seconds since 1970. Production reads the system clock;
// tests inject a manual clock so that coin recovery and session expiry need no waiting.

#include <atomic>
#include <cstdint>
#include <string>

namespace pallix::server {

class ServerClock {
  public:
    virtual ~ServerClock() = default;
    virtual std::int64_t nowUnixSeconds() const = 0;
};

class SystemServerClock final : public ServerClock {
  public:
    std::int64_t nowUnixSeconds() const override;
};

// Shared between the test thread and the server's workers, hence atomic.
class ManualServerClock final : public ServerClock {
  public:
    explicit ManualServerClock(std::int64_t start = 1'798'761'600) : now_(start) {}  // 2027-01-01
    std::int64_t nowUnixSeconds() const override { return now_.load(); }
    void advanceSeconds(std::int64_t seconds) { now_ += seconds; }

  private:
    std::atomic<std::int64_t> now_;
};

// A UTC reading as the wire carries it: ISO 8601 without a zone designator, whole seconds
// ("2026-12-22T18:00:00"). The app subtracts these as plain readings.
std::string wireTime(std::int64_t unixSeconds);

// Days since 1970-01-01 (UTC), for per-day limits.
std::int64_t utcDay(std::int64_t unixSeconds);

}  // namespace pallix::server
