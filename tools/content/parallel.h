#pragma once
// Runs job(0) ... job(count - 1) on `workers` threads (the caller's among them). The first
// exception stops the remaining jobs and is rethrown once every thread has stopped.

#include <cstddef>
#include <functional>

namespace Pallix::Content {

void runParallel(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job);

}  // namespace Pallix::Content
