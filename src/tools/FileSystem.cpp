// POSIX calls on exact name bytes.
#include "tools/FileSystem.h"

#include "tools/FileName.h"

#include <QDir>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace tonvale::FileSystem {

namespace {

// Calls stat or lstat on the exact name bytes; an entry that is neither a regular file, a
// directory nor a link keeps the kind Other, and Link can only come from lstat.
Lookup lookUp(const QString &path, bool followLinks)
{
    struct stat info {};
    const QByteArray name = FileName::bytes(path);
    const int status = followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    // An empty path is reported as ENOENT whatever the system call returned, so the result does
    // not depend on errno from that call.
    if (path.isEmpty() || status != 0)
        return {std::nullopt, path.isEmpty() ? ENOENT : errno};
    Entry entry;
    entry.size = qint64(info.st_size);
    if (S_ISREG(info.st_mode))
        entry.kind = Entry::Kind::File;
    else if (S_ISDIR(info.st_mode))
        entry.kind = Entry::Kind::Directory;
    else if (S_ISLNK(info.st_mode))
        entry.kind = Entry::Kind::Link;
    return {entry, 0};
}

// Callback for nftw: FTW_DP marks a directory whose contents are already gone, so it is removed
// with rmdir, and everything else, links included, is unlinked.
int removeOne(const char *name, const struct stat *, int type, struct FTW *)
{
    const int status = type == FTW_DP ? ::rmdir(name) : ::unlink(name);
    // Any nonzero return ends the walk at the first failure, and nftw then returns it.
    return status == 0 ? 0 : -1;
}

} // namespace

Lookup status(const QString &path)
{
    return lookUp(path, true);
}

Lookup linkStatus(const QString &path)
{
    return lookUp(path, false);
}

bool exists(const QString &path)
{
    return status(path).entry.has_value();
}

bool isDirectory(const QString &path)
{
    const Lookup found = status(path);
    return found.entry && found.entry->kind == Entry::Kind::Directory;
}

// A relative path is joined to the working directory, for example "a/b" in "/home" becomes
// "/home/a/b", and in "/" it becomes "/a/b"; if getcwd fails the path comes back unchanged.
QString absolute(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')))
        return path;
    std::unique_ptr<char, decltype(&::free)> here(::getcwd(nullptr, 0), &::free);
    if (!here)
        return path;
    const QString folder = FileName::fromBytes(QByteArray(here.get()));
    return folder.endsWith(QLatin1Char('/')) ? folder + path : folder + QLatin1Char('/') + path;
}

QString parentOf(const QString &path)
{
    const QString cleaned = QDir::cleanPath(absolute(path));
    const qsizetype slash = cleaned.lastIndexOf(QLatin1Char('/'));
    // A slash at index 0 or none at all gives the root, for example "/a" gives "/".
    return slash <= 0 ? QStringLiteral("/") : cleaned.left(slash);
}

QString canonical(const QString &path)
{
    // realpath with a null buffer allocates the result, which free releases; a path that leads
    // nowhere gives an empty string.
    std::unique_ptr<char, decltype(&::free)> resolved(::realpath(FileName::bytes(path).constData(), nullptr), &::free);
    return resolved ? FileName::fromBytes(QByteArray(resolved.get())) : QString();
}

bool makeDirectory(const QString &path)
{
    return ::mkdir(FileName::bytes(path).constData(), 0777) == 0;
}

int renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = FileName::bytes(from);
    const QByteArray target = FileName::bytes(to);
    // renameat2 with RENAME_NOREPLACE checks and renames in one step; any error other than EINVAL
    // is returned as it is.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // A file system without the no-replace flag: check, then rename.
    if (errno != EINVAL)
        return errno;
    // linkStatus is used so that a dangling link at the target also counts as taken.
    if (linkStatus(to).entry)
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

bool removeEntry(const QString &path)
{
    return ::unlink(FileName::bytes(path).constData()) == 0;
}

bool removeTree(const QString &path)
{
    // Depth first and physical: contents before their folder, links as entries.
    return ::nftw(FileName::bytes(path).constData(), &removeOne, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

QStringList entryNames(const QString &directory)
{
    return list(directory).names;
}

Listing list(const QString &directory)
{
    struct Closer {
        void operator()(DIR *open) const { ::closedir(open); }
    };
    const std::unique_ptr<DIR, Closer> folder(::opendir(FileName::bytes(directory).constData()));
    if (!folder)
        return {{}, errno};
    QList<QByteArray> names;
    int error = 0;
    for (;;) {
        // readdir tells an error from the end only through errno.
        errno = 0;
        const dirent *entry = ::readdir(folder.get());
        if (!entry) {
            // An errno still 0 here means the end of the directory was reached without an error.
            error = errno;
            break;
        }
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    // Sorting the raw bytes before decoding makes the order follow the bytes, not the decoded
    // text.
    std::sort(names.begin(), names.end());
    Listing out{{}, error};
    for (const QByteArray &name : names)
        out.names.append(FileName::fromBytes(name));
    return out;
}

} // namespace tonvale::FileSystem
