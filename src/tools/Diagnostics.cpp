// One lock so that lines from pool threads never interleave.
#include "tools/Diagnostics.h"

#include "tools/FileName.h"

#include <iostream>
#include <mutex>

namespace tonvale {

void writeDiagnosticLine(const QString &text)
{
    static std::mutex lock;
    // Names in a line keep their exact bytes, as the system shows them elsewhere.
    const std::string line = FileName::bytes(text).toStdString() + '\n';
    const std::lock_guard guard(lock);
    std::cout << line << std::flush;
}

} // namespace tonvale
