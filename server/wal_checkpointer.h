#pragma once
// Copies a WAL database's log back into the database file from a thread of its own, at a
// fixed interval. Left to SQLite, the commit that crosses its page limit does the copy and
// its fsync while every other writer waits behind it; here no writer ever pays for it.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/sqlite_connection.h"

namespace pallix::server {

class WalCheckpointer {
  public:
    // Opens a connection of its own (SqliteError when that fails) and starts the thread.
    WalCheckpointer(const std::filesystem::path& file, std::chrono::milliseconds interval);
    ~WalCheckpointer();  // stops the thread after the round in progress
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  private:
    void run();

    SqliteConnection connection_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace pallix::server
