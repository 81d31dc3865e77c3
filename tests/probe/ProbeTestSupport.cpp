// Fixture lookup and output capture for the probe tests.
#include "ProbeTestSupport.h"

#include <QFile>

#include <iostream>

namespace tonvale::test {

QString fixture(const QString &name)
{
    return QStringLiteral(TONVALE_TEST_FIXTURES) + QLatin1Char('/') + name;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

CapturedDiagnostics::CapturedDiagnostics() : previous_(std::cout.rdbuf(stream_.rdbuf())) {}

CapturedDiagnostics::~CapturedDiagnostics()
{
    std::cout.rdbuf(previous_);
}

int CapturedDiagnostics::countOf(const std::string &needle) const
{
    const std::string all = text();
    int count = 0;
    for (auto at = all.find(needle); at != std::string::npos; at = all.find(needle, at + needle.size()))
        ++count;
    return count;
}

} // namespace tonvale::test
