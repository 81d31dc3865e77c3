// Helpers shared by the probe tests: scratch files; fixture paths and captured
// diagnostics come from the shared test support.
#pragma once

#include "support/CapturedOutput.h"
#include "support/Fixtures.h"

#include <QByteArray>
#include <QString>

namespace tonvale::test {

// Writes bytes to path (creating or replacing it) and returns path.
QString writeFile(const QString &path, const QByteArray &bytes);

} // namespace tonvale::test
