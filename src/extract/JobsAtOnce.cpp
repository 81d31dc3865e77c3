// The automatic count and the rotating-disk rule, read from sysfs.
#include "extract/JobsAtOnce.h"

#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <optional>

namespace tonvale {

namespace {

// Accepts only "0" or "1" after trimming; for example, "1\n" gives true, while a missing file or
// any other text gives no answer.
std::optional<bool> readRotational(const QString &queueFolder)
{
    QFile file(queueFolder + QStringLiteral("/rotational"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray value = file.readAll().trimmed();
    if (value != "0" && value != "1")
        return std::nullopt;
    return value == "1";
}

// The path itself when it exists, otherwise its nearest existing folder.
QString existingPlace(const QString &path)
{
    // Climbs toward the root until a path exists; for /a/b/new.mka where only /a exists, this
    // gives /a, and at the root the parent equals the path, which ends the loop.
    QString place = QDir::cleanPath(FileSystem::absolute(path));
    while (!FileSystem::exists(place)) {
        const QString parent = FileSystem::parentOf(place);
        if (parent == place)
            break;
        place = parent;
    }
    return place;
}

} // namespace

bool JobsAtOnce::deviceRotates(unsigned major, unsigned minor, const QString &sysfsRoot)
{
    // For example, /sys/dev/block/8:1 for major 8 and minor 1.
    const QString device = QStringLiteral("%1/dev/block/%2:%3").arg(sysfsRoot).arg(major).arg(minor);
    if (const auto own = readRotational(device + QStringLiteral("/queue")))
        return *own;
    // A partition has no queue of its own; its disk is the folder above it.
    const QString resolved = QFileInfo(device).canonicalFilePath();
    if (resolved.isEmpty())
        return false;
    return readRotational(QFileInfo(resolved).absolutePath() + QStringLiteral("/queue")).value_or(false);
}

bool JobsAtOnce::onRotatingDisk(const QString &path, const QString &sysfsRoot)
{
    struct stat info {};
    // If even the nearest existing place cannot be stat'ed, the disk is taken not to rotate.
    if (::stat(FileName::bytes(existingPlace(path)).constData(), &info) != 0)
        return false;
    return deviceRotates(major(info.st_dev), minor(info.st_dev), sysfsRoot);
}

int JobsAtOnce::automatic(const OutputFormat &format, const QStringList &inputPaths, const QString &outputFolder,
                          int cores, const QString &sysfsRoot)
{
    cores = std::max(cores, 1);
    // Encoding, or a single core, gives the core count without reading any disk.
    if (format.encodes || cores == 1)
        return cores;
    // The output folder is checked first; when it rotates, the inputs are never looked at.
    if (onRotatingDisk(outputFolder, sysfsRoot))
        return 1;
    const bool anyRotates = std::any_of(inputPaths.begin(), inputPaths.end(),
                                        [&](const QString &input) { return onRotatingDisk(input, sysfsRoot); });
    // With 8 cores, a copying format and no rotating disk, this gives 8.
    return anyRotates ? 1 : cores;
}

} // namespace tonvale
