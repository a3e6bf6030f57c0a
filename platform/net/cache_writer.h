#pragma once
// Internal to platform/net: writes bundle cache files on one worker thread, so a finished
// download reaches the app without waiting for the disk. Whoever reads or changes the cache
// drains first: it sees every write queued before it, as if the writes had been made inline.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::net::detail {

class CacheWriter {
  public:
    static CacheWriter& instance();

    CacheWriter() = default;
    ~CacheWriter();  // finishes what is queued
    CacheWriter(const CacheWriter&) = delete;
    CacheWriter& operator=(const CacheWriter&) = delete;

    // The job must not throw and must not drain (it runs on the worker).
    void enqueue(std::function<void()> job);
    // Returns once every job queued so far has ended. A no-op on the worker itself.
    void drain();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;  // started with the first job
};

}  // namespace platform::net::detail
