#pragma once
// A counter that calls a method on its edges: addRef on 0 → 1, release on 1 → 0.
// The count never goes below zero.

#include <functional>

namespace Corvane::Runtime::Utils {

class RefCountableObject {
  public:
    using EdgeFunction = std::function<void()>;

    int RefCount() const { return refCount_; }
    void addRef(const EdgeFunction& method);
    void release(const EdgeFunction& method);

  private:
    int refCount_ = 0;
};

}  // namespace Corvane::Runtime::Utils
