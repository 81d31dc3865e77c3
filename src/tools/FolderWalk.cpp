// Depth-first walk of the user's folders on exact name bytes, and the expansion of a
// list of arguments into the files to take.
#include "tools/FolderWalk.h"

#include "tools/FileSystem.h"

#include <QSet>

#include <algorithm>

namespace tonvale {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The run of digits or of other characters that starts at from.
qsizetype runEnd(const QString &text, qsizetype from)
{
    const bool digits = isDigit(text.at(from));
    qsizetype end = from;
    while (end < text.size() && isDigit(text.at(end)) == digits)
        ++end;
    return end;
}

// Compares two digit runs by value, of any length: without leading zeros, the shorter
// is smaller, and runs of one length compare like text.
int compareNumbers(QStringView left, QStringView right)
{
    auto significant = [](QStringView digits) {
        qsizetype zeros = 0;
        while (zeros + 1 < digits.size() && digits.at(zeros) == QLatin1Char('0'))
            ++zeros;
        return digits.mid(zeros);
    };
    const QStringView a = significant(left);
    const QStringView b = significant(right);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int compareNaturally(const QString &left, const QString &right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        const qsizetype endLeft = runEnd(left, i);
        const qsizetype endRight = runEnd(right, j);
        const QStringView a = QStringView(left).mid(i, endLeft - i);
        const QStringView b = QStringView(right).mid(j, endRight - j);
        const bool numbers = isDigit(a.front()) && isDigit(b.front());
        const int order = numbers ? compareNumbers(a, b) : a.compare(b, Qt::CaseInsensitive);
        if (order != 0)
            return order;
        i = endLeft;
        j = endRight;
    }
    return (i < left.size()) - (j < right.size());
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// What a walk takes from an entry: a folder to go into, a file, or nothing (hidden
// entries, links to folders, and pipes or devices, which hold no media and would
// only block a reader).
enum class Take { Nothing, Folder, File };

Take whatToTake(const QString &path)
{
    const FileSystem::Lookup own = FileSystem::linkStatus(path);
    if (!own.entry)
        return Take::Nothing;
    switch (own.entry->kind) {
    case FileSystem::Entry::Kind::Directory:
        return Take::Folder;
    case FileSystem::Entry::Kind::File:
        return Take::File;
    case FileSystem::Entry::Kind::Link: {
        const FileSystem::Lookup target = FileSystem::status(path);
        return target.entry && target.entry->kind == FileSystem::Entry::Kind::File ? Take::File : Take::Nothing;
    }
    case FileSystem::Entry::Kind::Other:
        break;
    }
    return Take::Nothing;
}

// What one walk needs beside the folder it is in.
struct WalkContext {
    QString top; // the folder the walk started in
    const std::atomic_bool *stop = nullptr;
    QSet<QString> leftOut; // canonical paths
    FolderWalk::Walk out;
};

QString identity(const QString &path)
{
    const QString resolved = FileSystem::canonical(path);
    return resolved.isEmpty() ? path : resolved;
}

void walkInto(const QString &folder, const QString &relative, WalkContext &context)
{
    const std::atomic_bool *stop = context.stop;
    FolderWalk::Walk &out = context.out;
    FileSystem::Listing listing = FileSystem::list(folder);
    if (listing.error != 0)
        out.unreadable.append({folder, listing.error, 0});
    std::sort(listing.names.begin(), listing.names.end(), &FolderWalk::naturalLess);
    for (const QString &name : std::as_const(listing.names)) {
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = joined(folder, name);
        switch (whatToTake(path)) {
        case Take::Folder:
            if (context.leftOut.isEmpty() || !context.leftOut.contains(identity(path)))
                walkInto(path, relative.isEmpty() ? name : relative + QLatin1Char('/') + name, context);
            break;
        case Take::File:
            out.files.append({path, context.top, relative});
            break;
        case Take::Nothing:
            break;
        }
    }
}

} // namespace

bool FolderWalk::naturalLess(const QString &left, const QString &right)
{
    const int order = compareNaturally(left, right);
    return order != 0 ? order < 0 : left < right;
}

FolderWalk::Walk FolderWalk::walk(const QString &folder, const std::atomic_bool *stop, const QStringList &leaveOut)
{
    WalkContext context;
    context.top = folder;
    context.stop = stop;
    for (const QString &path : leaveOut)
        context.leftOut.insert(identity(path));
    walkInto(folder, QString(), context);
    return std::move(context.out);
}

FolderWalk::Expansion FolderWalk::expand(const QStringList &arguments, const std::atomic_bool *stop,
                                         const QStringList &leaveOut)
{
    Expansion out;
    QSet<QString> walkedFolders;
    QSet<QString> foundFiles;
    QSet<QString> namedFiles;
    for (qsizetype position = 0; position < arguments.size(); ++position) {
        const QString &argument = arguments.at(position);
        if (!FileSystem::isDirectory(argument)) {
            // Named by hand: kept as it is, unless a walk already found it.
            const QString id = identity(argument);
            if (foundFiles.contains(id))
                continue;
            namedFiles.insert(id);
            out.inputs.append({argument, std::nullopt, QString(), position});
            continue;
        }
        const QString folder = identity(argument);
        if (walkedFolders.contains(folder))
            continue;
        walkedFolders.insert(folder);
        Walk walked = walk(argument, stop, leaveOut);
        for (Unreadable &folder : walked.unreadable) {
            folder.argument = position;
            out.unreadable.append(std::move(folder));
        }
        for (Input &file : walked.files) {
            const QString id = identity(file.path);
            if (foundFiles.contains(id) || namedFiles.contains(id))
                continue;
            foundFiles.insert(id);
            file.foundUnder = argument;
            file.argument = position;
            out.inputs.append(std::move(file));
        }
    }
    return out;
}

} // namespace tonvale
