#pragma once
// Counts heap allocations in a benchmark binary (it replaces the global operator new).

#include <cstdint>

namespace bench {

std::uint64_t allocationCount();

// Allocations made while it lives.
class AllocationScope {
  public:
    AllocationScope() : start_(allocationCount()) {}
    std::uint64_t count() const { return allocationCount() - start_; }

  private:
    std::uint64_t start_;
};

}  // namespace bench
