// The few file-system calls Tonvale makes on the user's paths, on the exact bytes of
// each name (see FileName): Qt's own would look up a different name for a path that
// is not valid UTF-8.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tonvale::FileSystem {

struct Entry {
    enum class Kind { File, Directory, Link, Other };
    Kind kind = Kind::Other;
    qint64 size = 0;
};

// The entry at path, or the system's errno when there is none.
struct Lookup {
    std::optional<Entry> entry;
    int error = 0;
};

// Follows links: what the path leads to.
Lookup status(const QString &path);
// Does not follow a link at the path itself: the link is the entry.
Lookup linkStatus(const QString &path);

bool exists(const QString &path);      // leads to something (a dangling link does not)
bool isDirectory(const QString &path); // leads to a directory

// The path relative to the working directory made absolute, as a tool gets it: joined,
// not cleaned or resolved, since folding "link/.." lexically could name another file
// than the one the user meant; the system resolves the path as given.
QString absolute(const QString &path);
// The folder that holds path, made absolute and cleaned lexically.
QString parentOf(const QString &path);
// Every link and "." / ".." resolved; empty when the path does not lead anywhere.
QString canonical(const QString &path);

// One directory, whose parent must exist. False with errno set on failure.
bool makeDirectory(const QString &path);
// One rename that never replaces what is at `to`: the item keeps its inode, contents
// and modes, and nothing that appeared at `to` meanwhile is lost. Returns errno, or 0.
int renameWithoutReplacing(const QString &from, const QString &to);
// A single entry (a file, or a link without what it points at).
bool removeEntry(const QString &path);
// A directory with everything in it; links met inside are removed, never followed.
bool removeTree(const QString &path);

// The names in a directory (not "." or ".."), sorted by their bytes.
QStringList entryNames(const QString &directory);

// The same, with the system's errno when the directory cannot be read.
struct Listing {
    QStringList names;
    int error = 0;
};
Listing list(const QString &directory);

} // namespace tonvale::FileSystem
