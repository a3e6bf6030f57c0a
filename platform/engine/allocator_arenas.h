#pragma once
// glibc's allocator gives each thread that allocates an arena of its own (up to eight a core),
// and what is freed stays in its arena's pages: a day of play left some 60 MB more resident than
// the same play on one arena, none of it live, and two arenas kept it too. Every thread of the
// app allocates from the main arena, which hands free pages back.

namespace platform {

// Call first in main, before any thread allocates: a thread that already has an arena keeps it.
// Does nothing where the C library is not glibc.
void limitAllocatorArenas();

}  // namespace platform
