#pragma once
// Bytes held jointly by whoever reads them: a bundle, the assets taken from it, a cache write
// still in flight. Immutable once shared; the reader of a file fills a fresh block before it
// hands it on, so the block is never zeroed first.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::net {

class SharedBytes {
  public:
    SharedBytes() = default;
    // Takes the vector over; no copy.
    explicit SharedBytes(std::vector<std::uint8_t> bytes) {
        auto owner = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        size_ = owner->size();
        data_ = std::shared_ptr<const std::uint8_t[]>(owner, owner->data());
    }

    // A block of size bytes left uninitialised for the caller to fill through the pointer
    // before it is read or shared.
    static SharedBytes allocate(std::size_t size, std::uint8_t*& fill) {
        auto block = std::make_shared_for_overwrite<std::uint8_t[]>(size ? size : 1);
        fill = block.get();
        SharedBytes bytes;
        bytes.size_ = size;
        bytes.data_ = std::move(block);
        return bytes;
    }

    // False only for a default-constructed (or moved-from) value; empty bytes are held too.
    explicit operator bool() const { return data_ != nullptr; }
    const std::uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::span<const std::uint8_t> span() const { return {data_.get(), size_}; }

  private:
    std::shared_ptr<const std::uint8_t[]> data_;
    std::size_t size_ = 0;
};

}  // namespace platform::net
