#pragma once
// Durable commits shared by concurrent writers. Each writer's work runs on the one write
// connection inside a savepoint of its own; the works that arrive while a commit is flushing
// to disk wait, and the next writer to lead runs all of them in one transaction and one flush.
// A work that throws undoes only its own changes. Nobody returns before its commit is on disk
// (with synchronous=FULL), yet the disk sees one flush per batch, not per draw.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "server/sqlite_connection.h"

namespace pallix::server {

class GroupCommit {
  public:
    using Work = std::function<void(SqliteConnection&)>;

    // `maxBatch` 1 commits each work alone.
    GroupCommit(SqliteConnection& connection, std::size_t maxBatch);

    // Returns once the transaction holding `work` committed; rethrows what `work` threw, or
    // the commit's failure.
    void run(const Work& work);

  private:
    struct Pending {
        const Work* work = nullptr;
        std::exception_ptr error;
        bool done = false;
    };
    // Runs the batch in one transaction; each failure lands in its own Pending.
    void commit(const std::vector<Pending*>& batch);

    SqliteConnection& connection_;
    std::size_t maxBatch_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<Pending*> waiting_;
    bool leading_ = false;  // a batch is being committed
};

}  // namespace pallix::server
