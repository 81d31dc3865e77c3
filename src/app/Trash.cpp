// Moving an item to the Trash: an information file naming where it came from, made
// first and exclusively so that two items of one name never meet, then one rename.
#include "app/Trash.h"

#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QDateTime>
#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tonvale {

namespace {

struct Location {
    QString folder;   // holds "files" and "info"
    QString topLevel; // the recorded paths are relative to it; empty: they are absolute
};

std::optional<dev_t> deviceOf(const QString &path)
{
    struct stat status {};
    if (::lstat(FileName::bytes(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_dev;
}

// The device of `path`, or of its nearest ancestor that exists.
dev_t deviceOfNearest(QString path)
{
    while (!deviceOf(path) && path.count(QLatin1Char('/')) > 1)
        path = path.section(QLatin1Char('/'), 0, -2);
    return deviceOf(path).value_or(dev_t(-1));
}

bool isOwnFolder(const QString &path)
{
    struct stat status {};
    return ::lstat(FileName::bytes(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::getuid();
}

bool makeOwnFolder(const QString &path)
{
    return (::mkdir(FileName::bytes(path).constData(), 0700) == 0 || errno == EEXIST) && isOwnFolder(path);
}

bool makeFolders(const QString &trash)
{
    return makeOwnFolder(trash) && makeOwnFolder(trash + QStringLiteral("/files"))
        && makeOwnFolder(trash + QStringLiteral("/info"));
}

QString homeTrash()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() && !qEnvironmentVariable("HOME").isEmpty())
        data = qEnvironmentVariable("HOME") + QStringLiteral("/.local/share");
    return data.isEmpty() ? QString() : QDir::cleanPath(data) + QStringLiteral("/Trash");
}

// The top of the file system that holds `folder` (an absolute, resolved path).
QString topLevelOf(const QString &folder)
{
    const std::optional<dev_t> device = deviceOf(folder);
    QString top = folder;
    while (top != QStringLiteral("/")) {
        const QString parent = FileSystem::parentOf(top);
        if (deviceOf(parent) != device)
            break;
        top = parent;
    }
    return top;
}

// An administrator's shared ".Trash" (a real, sticky folder) with a folder per user,
// else the user's own ".Trash-<uid>".
std::optional<Location> topLevelTrash(const QString &top)
{
    const QString prefix = top == QStringLiteral("/") ? QString() : top;
    const QString uid = QString::number(::getuid());
    const QString shared = prefix + QStringLiteral("/.Trash");
    struct stat status {};
    if (::lstat(FileName::bytes(shared).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && (status.st_mode & S_ISVTX) && makeFolders(shared + QLatin1Char('/') + uid))
        return Location{shared + QLatin1Char('/') + uid, top};
    if (makeFolders(prefix + QStringLiteral("/.Trash-") + uid))
        return Location{prefix + QStringLiteral("/.Trash-") + uid, top};
    return std::nullopt;
}

std::optional<Location> trashFor(const QString &folder)
{
    const QString home = homeTrash();
    if (!home.isEmpty() && deviceOfNearest(home) == deviceOf(folder))
        return makeFolders(home) ? std::optional<Location>(Location{home, {}}) : std::nullopt;
    return topLevelTrash(topLevelOf(folder));
}

QByteArray informationOf(const QString &originalPath, const Location &trash)
{
    QByteArray recorded = FileName::bytes(originalPath);
    if (!trash.topLevel.isEmpty())
        recorded = recorded.mid(trash.topLevel == QStringLiteral("/") ? 1 : trash.topLevel.size() + 1);
    return "[Trash Info]\nPath=" + recorded.toPercentEncoding("/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n';
}

// Claims a name in the Trash by creating its information file exclusively: the
// item's own name, else "<name> 2", "<name> 3"...
std::optional<QString> claimName(const Location &trash, const QString &name, const QByteArray &information)
{
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString entry = attempt == 1 ? name : QStringLiteral("%1 %2").arg(name).arg(attempt);
        if (FileSystem::linkStatus(trash.folder + QStringLiteral("/files/") + entry).entry)
            continue;
        const QByteArray info = FileName::bytes(trash.folder + QStringLiteral("/info/") + entry
                                                + QStringLiteral(".trashinfo"));
        const int fd = ::open(info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        const bool written = ::write(fd, information.constData(), size_t(information.size())) == information.size();
        if (::close(fd) != 0 || !written) {
            ::unlink(info.constData());
            return std::nullopt;
        }
        return entry;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> Trash::put(const QString &path, const QString &originalPath)
{
    const QString folder = FileSystem::canonical(FileSystem::parentOf(path));
    const QString original = FileSystem::canonical(FileSystem::parentOf(originalPath)) + QLatin1Char('/')
        + originalPath.section(QLatin1Char('/'), -1);
    const std::optional<Location> trash = folder.isEmpty() ? std::nullopt : trashFor(folder);
    if (!trash)
        return std::nullopt;
    const std::optional<QString> entry = claimName(*trash, original.section(QLatin1Char('/'), -1),
                                                   informationOf(original, *trash));
    if (!entry)
        return std::nullopt;
    const QString target = trash->folder + QStringLiteral("/files/") + *entry;
    if (FileSystem::renameWithoutReplacing(path, target) != 0) {
        ::unlink(FileName::bytes(trash->folder + QStringLiteral("/info/") + *entry + QStringLiteral(".trashinfo"))
                     .constData());
        return std::nullopt;
    }
    return target;
}

} // namespace tonvale
