#pragma once
// Durable commits shared by concurrent writers. Each writer's work runs on the one write
// connection inside a savepoint of its own; the works that arrive while a batch is being
// committed wait, and the next writer to lead runs all of them in one transaction. A work
// that throws undoes only its own changes.
//
// With a flush, the commit itself does not wait for the disk (synchronous=NORMAL): the batch
// gives the connection to the next one and then flushes the log, so that one batch's flush
// overlaps the next batch's statements. Nobody returns before the flush that follows its
// commit, so every answered write is on disk, yet the disk sees one flush per batch.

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
    using Flush = std::function<void()>;

    // `maxBatch` 1 commits each work alone. `flush` (may be empty: the commit is durable, or
    // need not be) puts what was committed on disk; it may run in several threads at once.
    GroupCommit(SqliteConnection& connection, std::size_t maxBatch, Flush flush = {});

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
    // A failed flush fails the works of the batch that had not failed already.
    void flushFor(const std::vector<Pending*>& batch);

    SqliteConnection& connection_;
    std::size_t maxBatch_;
    Flush flush_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<Pending*> waiting_;
    bool leading_ = false;  // a batch is being committed
};

}  // namespace pallix::server
