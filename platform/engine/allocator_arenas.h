#pragma once
// glibc's allocator gives each thread that allocates an arena of its own (up to eight a core),
// and what is freed stays in its arena's pages: a day of play on many worker threads left some
// 60 MB more resident than the same play on one arena, none of it live. One arena shared by the
// threads other than the main one keeps resident memory near the live data.

namespace platform {

// Call once, as the app starts and before it starts threads. Does nothing where the C library
// is not glibc.
void limitAllocatorArenas();

}  // namespace platform
