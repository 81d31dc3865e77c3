// Helpers shared by the probe tests: fixture paths, scratch files, captured diagnostics.
#pragma once

#include <QByteArray>
#include <QString>

#include <sstream>
#include <string>

namespace tonvale::test {

// A media fixture made by make-media-fixtures.sh.
QString fixture(const QString &name);

// Writes bytes to path (creating or replacing it) and returns path.
QString writeFile(const QString &path, const QByteArray &bytes);

// Collects what the core writes to std::cout while it lives.
class CapturedDiagnostics {
public:
    CapturedDiagnostics();
    ~CapturedDiagnostics();
    CapturedDiagnostics(const CapturedDiagnostics &) = delete;
    CapturedDiagnostics &operator=(const CapturedDiagnostics &) = delete;
    std::string text() const { return stream_.str(); }
    int countOf(const std::string &needle) const;

private:
    std::ostringstream stream_;
    std::streambuf *previous_;
};

} // namespace tonvale::test
