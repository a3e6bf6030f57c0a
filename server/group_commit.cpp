#include "server/group_commit.h"

#include <algorithm>

namespace pallix::server {

GroupCommit::GroupCommit(SqliteConnection& connection, std::size_t maxBatch)
    : connection_(connection), maxBatch_(std::max<std::size_t>(maxBatch, 1)) {}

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
        lock.lock();
        for (Pending* p : batch)
            p->done = true;
        leading_ = false;
        finished_.notify_all();
    }
    if (me.error) std::rethrow_exception(me.error);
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
