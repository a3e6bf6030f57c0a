/*
 * Jobs pass through one deque guarded by mutex_: enqueue appends and wakes the worker, run takes
 * them in order and executes each with the lock released, and drain sleeps until the deque is
 * empty and no job is in flight.
 */
#include "platform/net/cache_writer.h"

namespace platform::net::detail {
namespace {
thread_local bool t_onWorker = false;
}

CacheWriter& CacheWriter::instance() {
    static CacheWriter writer;
    return writer;
}

CacheWriter::~CacheWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CacheWriter::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void CacheWriter::drain() {
    if (t_onWorker) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void CacheWriter::run() {
    t_onWorker = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing is left to write
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Raised before the lock is released: the deque may already be empty while the last job
        // still runs, and drain would otherwise return too early.
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace platform::net::detail
