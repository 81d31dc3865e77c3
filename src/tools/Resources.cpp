// Resource lookup: an override folder for tests, the build tree's and the install's folders.
#include "tools/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tonvale {

namespace {

QString executableFolder()
{
    // Works before (or without) a QCoreApplication, which the CLI and tests may lack early on.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace

QStringList Resources::searchFolders()
{
    const QByteArray override = qgetenv(overrideVariable);
    if (!override.isEmpty())
        return {QDir(QString::fromLocal8Bit(override)).absolutePath()};

    const QDir exeDir(executableFolder());
    return {
        QDir::cleanPath(exeDir.absoluteFilePath(QStringLiteral("resources"))),
        QDir::cleanPath(exeDir.absoluteFilePath(QStringLiteral(TONVALE_INSTALL_RESOURCES_RELATIVE))),
    };
}

std::optional<QString> Resources::folder()
{
    for (const QString &candidate : searchFolders()) {
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> Resources::path(const QString &name)
{
    for (const QString &candidate : searchFolders()) {
        const QFileInfo info(QDir(candidate).filePath(name));
        if (info.exists())
            return info.absoluteFilePath();
    }
    return std::nullopt;
}

std::optional<QString> Resources::toolPath(const QString &name)
{
    for (const QString &candidate : searchFolders()) {
        const QFileInfo info(QDir(candidate).filePath(name));
        // QFileInfo follows links for isFile/isExecutable, so a link to ffprobe counts.
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return std::nullopt;
}

} // namespace tonvale
