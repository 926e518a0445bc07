#pragma once

#include <cstdlib>

// A broken expectation in a harness aborts, so that libFuzzer keeps the input
// that broke it as a crash reproducer.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
