#pragma once
// What a fuzz target asserts: a failed check names itself and stops the run, so that the input
// is kept as a crash.
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz
