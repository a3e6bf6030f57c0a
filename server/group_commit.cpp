#include "server/group_commit.h"

#include <algorithm>

namespace pallix::server {

GroupCommit::GroupCommit(SqliteConnection& connection, std::size_t maxBatch, Flush flush)
    : connection_(connection),
      maxBatch_(std::max<std::size_t>(maxBatch, 1)),
      flush_(std::move(flush)) {}

void GroupCommit::run(const Work& work) {
    Pending me;
    me.work = &work;
    std::unique_lock lock(mutex_);
    waiting_.push_back(&me);
    while (!me.done) {
        if (leading_) {
            finished_.wait(lock);
            continue;
        }
        // Lead: take what is waiting (this work among it, or a batch before it).
        leading_ = true;
        const std::size_t take = std::min(waiting_.size(), maxBatch_);
        std::vector<Pending*> batch(waiting_.begin(), waiting_.begin() + take);
        waiting_.erase(waiting_.begin(), waiting_.begin() + take);
        lock.unlock();
        commit(batch);
        if (flush_) {
            // The next batch may run while this one's flush waits for the disk.
            lock.lock();
            leading_ = false;
            finished_.notify_all();
            lock.unlock();
            flushFor(batch);
            lock.lock();
        } else {
            lock.lock();
            leading_ = false;
        }
        for (Pending* p : batch)
            p->done = true;
        finished_.notify_all();
    }
    if (me.error) std::rethrow_exception(me.error);
}

void GroupCommit::flushFor(const std::vector<Pending*>& batch) {
    try {
        flush_();
    } catch (...) {
        // Committed but perhaps not on disk: not reported as done. A repeat of the call
        // finds its answer once a later flush has put it there.
        for (Pending* p : batch)
            if (!p->error) p->error = std::current_exception();
    }
}

void GroupCommit::commit(const std::vector<Pending*>& batch) {
    SqliteConnection& c = connection_;
    try {
        WriteTransaction tx(c);
        for (Pending* p : batch) {
            c.execute("SAVEPOINT work");
            try {
                (*p->work)(c);
                c.execute("RELEASE work");
            } catch (...) {
                p->error = std::current_exception();
                c.execute("ROLLBACK TO work");
                c.execute("RELEASE work");
            }
        }
        tx.commit();
    } catch (...) {
        // Nothing of the batch committed.
        for (Pending* p : batch)
            if (!p->error) p->error = std::current_exception();
    }
}

}  // namespace pallix::server
