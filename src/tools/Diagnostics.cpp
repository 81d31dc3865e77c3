// A QString's line through the one writer, names in their exact bytes.
#include "tools/Diagnostics.h"

#include "tools/FileName.h"

namespace tonvale {

void writeDiagnosticLine(const QString &text)
{
    // Names in a line keep their exact bytes, as the system shows them elsewhere.
    writeDiagnosticBytes(FileName::bytes(text).toStdString());
}

} // namespace tonvale
