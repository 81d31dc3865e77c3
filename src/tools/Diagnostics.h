// Plain diagnostic lines (file attribute failures, report parse errors, traces).
// They go to std::cout, as the desktop application wants; the command-line front end
// points std::cout at standard error so that its standard output stays machine-readable.
#pragma once

#include <QString>

namespace tonvale {

// Writes text and a line break to std::cout and flushes, from any thread.
void writeDiagnosticLine(const QString &text);

} // namespace tonvale
