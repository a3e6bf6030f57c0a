#pragma once
// A FIFO queue on a ring buffer that only grows: once it has room for the usual backlog,
// pushing and popping allocate nothing.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace platform::rx::detail {

template <class T>
class RingQueue {
  public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

    void push(T value) {
        if (size_ == slots_.size()) grow();
        slots_[(head_ + size_) % slots_.size()].emplace(std::move(value));
        ++size_;
    }
    T& front() { return *slots_[head_]; }
    // Removes the oldest value and returns it.
    T pop() {
        T value = std::move(*slots_[head_]);
        slots_[head_].reset();
        head_ = (head_ + 1) % slots_.size();
        --size_;
        return value;
    }
    void clear() {
        while (!empty())
            pop();
    }

  private:
    void grow() {
        std::vector<std::optional<T>> bigger(slots_.empty() ? 4 : slots_.size() * 2);
        for (std::size_t i = 0; i < size_; ++i)
            bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<std::optional<T>> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace platform::rx::detail
