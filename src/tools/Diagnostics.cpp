// One lock so that lines from pool threads never interleave.
#include "tools/Diagnostics.h"

#include <iostream>
#include <mutex>

namespace tonvale {

void writeDiagnosticLine(const QString &text)
{
    static std::mutex lock;
    const std::string line = text.toStdString() + '\n';
    const std::lock_guard guard(lock);
    std::cout << line << std::flush;
}

} // namespace tonvale
