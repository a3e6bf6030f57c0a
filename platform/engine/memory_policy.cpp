#include "platform/engine/memory_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::memory {

void handBackLargeBlocks() {
#if defined(__GLIBC__)
    // Setting the threshold also turns off its raising.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnPagesFrom));
#endif
}

}  // namespace platform::memory
