// The two generated fixture sets, found by name.
#include "support/Fixtures.h"

#include <QDir>
#include <QFileInfo>

namespace tonvale::test {

QString fixture(const QString &name)
{
    const QString media = QDir(QStringLiteral(TONVALE_MEDIA_FIXTURES)).filePath(name);
    const QString codecs = QDir(QStringLiteral(TONVALE_CODEC_FIXTURES)).filePath(name);
    return !QFileInfo::exists(media) && QFileInfo::exists(codecs) ? codecs : media;
}

} // namespace tonvale::test
