// The fuzz targets' assertion: a broken property aborts, which libFuzzer reports as
// a crash with the input that caused it, and which fails the corpus replay.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace tonvale::fuzz {

inline void require(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property broken: %s\n", property);
    std::abort();
}

} // namespace tonvale::fuzz
