// Scratch files for the probe tests.
#include "ProbeTestSupport.h"

#include <QFile>

namespace tonvale::test {

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

} // namespace tonvale::test
