#pragma once
// Where the engine's time comes from. The app runs on RealClock; tests and headless drivers
// run on ManualClock and move it forward themselves, so a minute passes in no time.

#include <chrono>

namespace platform {

class Clock {
  public:
    using Duration = std::chrono::nanoseconds;
    virtual ~Clock() = default;
    // Monotonic time since an arbitrary origin.
    virtual Duration monotonic() const = 0;
    // The device's wall-clock time (for the local date and time).
    virtual std::chrono::system_clock::time_point wallNow() const = 0;
    // Waits (real clock) or moves on (manual clock) by d; used for frame pacing.
    virtual void sleepFor(Duration d) = 0;
};

class RealClock final : public Clock {
  public:
    Duration monotonic() const override;
    std::chrono::system_clock::time_point wallNow() const override;
    void sleepFor(Duration d) override;
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(std::chrono::system_clock::time_point wallStart =
                             std::chrono::system_clock::time_point{} +
                             std::chrono::seconds{1'798'761'600});  // 2027-01-01T00:00:00Z
    Duration monotonic() const override { return now_; }
    std::chrono::system_clock::time_point wallNow() const override;
    void sleepFor(Duration d) override { advance(d); }

    void advance(Duration d) { now_ += d; }
    void advanceSeconds(double seconds);

  private:
    Duration now_{0};
    std::chrono::system_clock::time_point wallStart_;
};

}  // namespace platform
