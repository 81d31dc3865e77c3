// Plain diagnostic lines (file attribute failures, report parse errors, traces),
// written by DiagnosticLine's one writer.
#pragma once

#include "tools/DiagnosticLine.h"

#include <QString>

namespace tonvale {

// Writes text and a line break to std::cout and flushes, from any thread.
void writeDiagnosticLine(const QString &text);

} // namespace tonvale
