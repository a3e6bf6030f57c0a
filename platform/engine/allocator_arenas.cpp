#include "platform/engine/allocator_arenas.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void limitAllocatorArenas() {
#if defined(__GLIBC__)
    // The main thread's arena and one for every other thread.
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace platform
