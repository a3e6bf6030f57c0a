#include "server/group_commit.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "server/test_dir.h"

namespace pallix::server {
namespace {

std::int64_t rows(SqliteConnection& c) {
    auto q = c.query("SELECT COUNT(*) FROM t");
    return q.step() ? q.integer(0) : -1;
}

// Many writers at once, some of them failing half-way: every other write is committed, each
// failure undoes its own rows only and reaches its own writer, and the writers share flushes.
TEST(GroupCommit, AFailingWorkUndoesOnlyItselfAndTheRestCommit) {
    TestDir dir;
    const auto file = dir.path() / "group.db";
    SqliteConnection writer(file);
    writer.execute("CREATE TABLE t(writer INTEGER, n INTEGER)");
    std::atomic<int> flushes{0};
    GroupCommit commits(writer, 64, [&] {
        // As long as a disk's flush takes.
        SqliteConnection(file).execute("PRAGMA wal_checkpoint(FULL)");
        ++flushes;
    });
    constexpr int kWriters = 16;
    constexpr int kWrites = 40;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < kWrites; ++i) {
                try {
                    commits.run([&](SqliteConnection& c) {
                        auto insert = c.query("INSERT INTO t(writer, n) VALUES(?1, ?2)");
                        insert.bind(1, std::int64_t{w}).bind(2, std::int64_t{i}).run();
                        if (i % 10 == 3) throw std::runtime_error("refused");
                    });
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "refused");
                    ++failures;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), kWriters * kWrites / 10);
    EXPECT_LT(flushes.load(), kWriters * kWrites);
    SqliteConnection reader(file);
    EXPECT_EQ(rows(reader), kWriters * kWrites - failures.load());
    auto failed = reader.query("SELECT COUNT(*) FROM t WHERE n % 10 = 3");
    ASSERT_TRUE(failed.step());
    EXPECT_EQ(failed.integer(0), 0);
}

// A commit that fails fails every work of its batch, and none of their rows stay.
TEST(GroupCommit, AFailedCommitFailsItsWorksAndKeepsNothing) {
    TestDir dir;
    SqliteConnection writer(dir.path() / "group.db");
    writer.execute("CREATE TABLE parent(id INTEGER PRIMARY KEY)");
    writer.execute("CREATE TABLE t(n INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
    GroupCommit commits(writer, 1);
    // The deferred key is only checked at the commit.
    EXPECT_THROW(commits.run([](SqliteConnection& c) { c.execute("INSERT INTO t VALUES(7)"); }),
                 SqliteError);
    EXPECT_EQ(rows(writer), 0);
    commits.run([](SqliteConnection& c) {
        c.execute("INSERT INTO parent VALUES(7)");
        c.execute("INSERT INTO t VALUES(7)");
    });
    EXPECT_EQ(rows(writer), 1);
}

// A write whose flush failed is not reported done: it may not be on disk.
TEST(GroupCommit, AFailedFlushFailsTheWritesItWasFor) {
    TestDir dir;
    SqliteConnection writer(dir.path() / "group.db");
    writer.execute("CREATE TABLE t(n INTEGER)");
    bool diskFull = true;
    GroupCommit commits(writer, 64, [&] {
        if (diskFull) throw SqliteError("cannot flush");
    });
    EXPECT_THROW(commits.run([](SqliteConnection& c) { c.execute("INSERT INTO t VALUES(1)"); }),
                 SqliteError);
    diskFull = false;
    commits.run([](SqliteConnection& c) { c.execute("INSERT INTO t VALUES(2)"); });
    EXPECT_EQ(rows(writer), 2);  // the first was committed, only not known to be on disk
}

// Several writers in one batch whose flush fails once: every write of that batch fails, not
// only the one that led it, and the writes of the other batches succeed.
TEST(GroupCommit, AFailedFlushFailsEveryWriteOfItsBatch) {
    TestDir dir;
    const auto file = dir.path() / "group.db";
    SqliteConnection writer(file);
    writer.execute("CREATE TABLE t(n INTEGER)");
    // The works of a batch run on its leader's thread, which then flushes for them: a count
    // kept per thread is the size of the batch a flush is for.
    static thread_local int worksSinceFlush = 0;
    std::atomic<int> failedBatch{0};
    GroupCommit commits(writer, 64, [&] {
        const int batch = std::exchange(worksSinceFlush, 0);
        // As long as a disk's flush takes, so that writers gather behind it.
        SqliteConnection(file).execute("PRAGMA wal_checkpoint(FULL)");
        int none = 0;
        if (batch >= 2 && failedBatch.compare_exchange_strong(none, batch)) {
            throw SqliteError("cannot flush");
        }
    });
    constexpr int kWriters = 16;
    constexpr int kWrites = 30;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&] {
            for (int i = 0; i < kWrites; ++i) {
                try {
                    commits.run([](SqliteConnection& c) {
                        ++worksSinceFlush;
                        c.execute("INSERT INTO t VALUES(1)");
                    });
                } catch (const SqliteError&) {
                    ++failures;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    ASSERT_GE(failedBatch.load(), 2) << "no batch of several writes formed";
    EXPECT_EQ(failures.load(), failedBatch.load());
}

}  // namespace
}  // namespace pallix::server
