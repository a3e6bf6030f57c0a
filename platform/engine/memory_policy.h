#pragma once
// How the process's allocator hands memory back to the system. Pictures, canvases and bundles
// are megabytes each and come and go with the screens; glibc by default raises its threshold
// for giving such a block pages of its own to the size of the last one freed, and from then on
// they are carved from the heap, whose freed middle it never returns: the resident size only
// grows. A fixed threshold (glibc's own starting one) keeps every block of 128 KiB or more in
// pages of its own, returned the moment it is freed.

#include <cstddef>

namespace platform::memory {

inline constexpr std::size_t kOwnPagesFrom = std::size_t{128} << 10;

// Once, at the start of main, before anything large is allocated. A no-op off glibc.
void handBackLargeBlocks();

}  // namespace platform::memory
