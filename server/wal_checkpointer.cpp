#include "server/wal_checkpointer.h"

namespace pallix::server {

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file,
                                 std::chrono::milliseconds interval)
    : connection_(file), interval_(interval), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
        lock.unlock();
        try {
            // PASSIVE never waits for readers or writers; what it cannot copy now, it copies
            // in a later round.
            connection_.execute("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const SqliteError&) {
            // Busy or failing: the next round tries again, and SQLite's own limit still holds.
        }
        lock.lock();
    }
}

}  // namespace pallix::server
