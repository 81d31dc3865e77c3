// The one writer of diagnostic lines, in the standard library alone, so that the JSON
// layer, which knows no Qt, writes its lines through it too; Diagnostics.h gives the
// same for text held in a QString. Header-only: the JSON layer links nothing of Qt.
#pragma once

#include <iostream>
#include <mutex>
#include <string>
#include <string_view>

namespace tonvale {

// Writes the bytes and a line break to std::cout and flushes, from any thread: one lock,
// so that lines from pool threads never interleave. They go to std::cout, as the
// desktop application wants; the command line points std::cout at standard error so
// that its standard output stays machine-readable.
inline void writeDiagnosticBytes(std::string_view text)
{
    static std::mutex lock;
    std::string line(text);
    line += '\n';
    const std::lock_guard guard(lock);
    std::cout << line << std::flush;
}

} // namespace tonvale
