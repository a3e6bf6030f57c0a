#pragma once
// A property of the code under test that failed to hold stops the run with a message; the
// abort is what libFuzzer records as a crash, together with the input that caused it.

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

}  // namespace fuzz
