/*
 * Shares numbered jobs among threads through one atomic counter, so a free thread takes the next
 * index.
 */
#include "tools/content/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Pallix::Content {

void runParallel(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                job(i);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
                // Later fetches then return count or more, which ends each thread's loop after its
                // current job.
                next = count;
            }
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the caller works too; 0 or 1 workers start no thread.
    for (unsigned t = 1; t < std::max(1u, workers); ++t)
        threads.emplace_back(work);
    work();
    for (auto& thread : threads)
        thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace Pallix::Content
