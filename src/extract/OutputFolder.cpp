// Folder replacement and removal on QDir/QFile, which do not follow links when removing.
#include "extract/OutputFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tonvale {

namespace {

// The input with every link resolved (a linked input dies with its target).
QString resolvedInput(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The folder with links resolved above it but not at its own name: replacing a link
// removes only the link, so what it points at is not at stake.
QString resolvedFolder(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return info.absoluteFilePath();
    return parent == QStringLiteral("/") ? parent + info.fileName() : parent + QLatin1Char('/') + info.fileName();
}

bool isInside(const QString &candidate, const QString &folder)
{
    return candidate == folder || candidate.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

} // namespace

std::optional<QString> OutputFolder::remove(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    // A link (even one to a folder) and a plain file go as a single entry.
    if (info.isSymLink() || !info.isDir()) {
        if (QFile::remove(path))
            return std::nullopt;
        return QStringLiteral("Could not remove \"%1\".").arg(path);
    }
    // removeRecursively deletes links it meets inside instead of descending into them.
    if (QDir(path).removeRecursively())
        return std::nullopt;
    return QStringLiteral("Could not remove the folder \"%1\" with everything in it.").arg(path);
}

std::optional<QString> OutputFolder::prepare(const QString &path, bool replaceExisting)
{
    if (path.isEmpty())
        return QStringLiteral("No output folder was given.");
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (absolute == QStringLiteral("/"))
        return QStringLiteral("The root folder cannot be the output folder.");

    const QFileInfo info(absolute);
    const QFileInfo parent(info.absolutePath());
    if (!parent.isDir())
        return QStringLiteral("The folder \"%1\" that should hold the output folder does not exist.")
            .arg(info.absolutePath());

    if (info.exists() || info.isSymLink()) {
        if (!replaceExisting)
            return QStringLiteral("\"%1\" already exists; nothing was changed.").arg(absolute);
        if (const auto error = remove(absolute))
            return error;
    }
    if (!QDir().mkdir(absolute))
        return QStringLiteral("Could not create the output folder \"%1\".").arg(absolute);
    return std::nullopt;
}

std::optional<QString> OutputFolder::inputInside(const QString &path, const QStringList &inputPaths)
{
    const QString folder = resolvedFolder(path);
    for (const QString &input : inputPaths) {
        if (isInside(resolvedInput(input), folder))
            return input;
    }
    return std::nullopt;
}

} // namespace tonvale
