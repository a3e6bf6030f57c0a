#pragma once
// A few database connections shared by many threads: a caller leases one (made when none is
// idle and fewer than the limit are open, waited for otherwise) and it comes back when the
// lease ends. A connection that reports itself broken (`usable()` false, where it has one)
// is thrown away with the idle ones, which were cut off with it; new ones are made on demand.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pallix::server {

template <class Connection>
class ConnectionPool {
  public:
    using Open = std::function<std::unique_ptr<Connection>()>;

    ConnectionPool(std::size_t maxConnections, Open open)
        : max_(maxConnections < 1 ? 1 : maxConnections), open_(std::move(open)) {}

    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept
            : pool_(other.pool_), connection_(std::move(other.connection_)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (connection_) pool_.release(std::move(connection_));
        }
        Connection& operator*() { return *connection_; }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

    // Throws what opening a connection throws.
    Lease acquire() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [&] { return !idle_.empty() || opened_ < max_; });
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
        ++opened_;
        lock.unlock();
        try {
            return Lease(*this, open_());
        } catch (...) {
            const std::lock_guard relock(mutex_);
            --opened_;
            available_.notify_one();
            throw;
        }
    }

  private:
    void release(std::unique_ptr<Connection> connection) {
        const std::lock_guard lock(mutex_);
        bool usable = true;
        if constexpr (requires { connection->usable(); }) usable = connection->usable();
        if (usable) {
            idle_.push_back(std::move(connection));
        } else {
            opened_ -= 1 + idle_.size();
            idle_.clear();
        }
        available_.notify_all();
    }

    std::size_t max_;
    Open open_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t opened_ = 0;
};

}  // namespace pallix::server
