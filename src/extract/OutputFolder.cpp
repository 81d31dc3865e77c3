// Folder replacement and removal on the exact bytes of the names, never following a
// link when removing.
#include "extract/OutputFolder.h"

#include "tools/FileSystem.h"

#include "tools/FileName.h"

#include <QDir>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace tonvale {

namespace {

// The input with every link resolved (a linked input dies with its target).
QString resolvedInput(const QString &path)
{
    const QString canonical = FileSystem::canonical(path);
    return canonical.isEmpty() ? QDir::cleanPath(FileSystem::absolute(path)) : canonical;
}

// The folder with links resolved above it but not at its own name: replacing a link
// removes only the link, so what it points at is not at stake.
QString resolvedFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(FileSystem::absolute(path));
    const QString name = absolute.section(QLatin1Char('/'), -1);
    const QString parent = FileSystem::canonical(FileSystem::parentOf(absolute));
    if (parent.isEmpty())
        return absolute;
    return parent == QStringLiteral("/") ? parent + name : parent + QLatin1Char('/') + name;
}

bool isInside(const QString &candidate, const QString &folder)
{
    return candidate == folder
        || candidate.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

struct Moved {
    QString path; // "" when the item could not be moved
    int error = 0;
};

// ".<name>.replaced-<random>" beside the item; a name already taken is tried again.
Moved setAside(const QString &absolute)
{
    const QString parent = FileSystem::parentOf(absolute);
    const QString name = absolute.section(QLatin1Char('/'), -1);
    int error = EEXIST;
    for (int attempt = 0; attempt < 8 && error == EEXIST; ++attempt) {
        const QString random = QString::number(QRandomGenerator::system()->generate64() & 0xffffffffffULL, 36);
        const QString target = (parent == QStringLiteral("/") ? parent : parent + QLatin1Char('/'))
            + QStringLiteral(".%1.replaced-%2").arg(name, random);
        error = FileSystem::renameWithoutReplacing(absolute, target);
        if (error == 0)
            return {target, 0};
    }
    return {QString(), error};
}

} // namespace

std::optional<ExtractionFailure> OutputFolder::remove(const QString &path)
{
    const FileSystem::Lookup found = FileSystem::linkStatus(path);
    if (!found.entry)
        return std::nullopt;
    // A link (even one to a folder) and a plain file go as a single entry.
    if (found.entry->kind != FileSystem::Entry::Kind::Directory) {
        if (FileSystem::removeEntry(path))
            return std::nullopt;
        return ExtractionFailure{ExtractionFailure::Kind::CouldNotRemove, path};
    }
    if (FileSystem::removeTree(path))
        return std::nullopt;
    return ExtractionFailure{ExtractionFailure::Kind::CouldNotRemoveFolder, path};
}

OutputFolder::Preparation OutputFolder::prepare(const QString &path, bool replaceExisting)
{
    using Kind = ExtractionFailure::Kind;
    if (path.isEmpty())
        return {ExtractionFailure{Kind::NoFolderGiven}};
    const QString absolute = QDir::cleanPath(FileSystem::absolute(path));
    if (absolute == QStringLiteral("/"))
        return {ExtractionFailure{Kind::RootFolder}};

    const QString parent = FileSystem::parentOf(absolute);
    if (!FileSystem::isDirectory(parent))
        return {ExtractionFailure{Kind::ParentMissing, parent}};

    Preparation prepared;
    if (FileSystem::linkStatus(absolute).entry) {
        if (!replaceExisting)
            return {ExtractionFailure{Kind::AlreadyExists, absolute}};
        const Moved moved = setAside(absolute);
        if (moved.path.isEmpty())
            return {ExtractionFailure{Kind::CouldNotSetAside, absolute, qt_error_string(moved.error)}};
        prepared.setAside = moved.path;
    }
    if (!FileSystem::makeDirectory(absolute)) {
        prepared.failure = ExtractionFailure{Kind::CouldNotCreate, absolute};
        // Back in its place, nothing is set aside any more.
        if (!prepared.setAside.isEmpty() && !putBack(prepared.setAside, absolute))
            prepared.setAside.clear();
    }
    return prepared;
}

std::optional<ExtractionFailure> OutputFolder::putBack(const QString &setAside, const QString &path)
{
    const QString absolute = QDir::cleanPath(FileSystem::absolute(path));
    if (FileSystem::renameWithoutReplacing(setAside, absolute) == 0)
        return std::nullopt;
    return ExtractionFailure{ExtractionFailure::Kind::CouldNotPutBack, absolute, setAside};
}

std::optional<ExtractionFailure> OutputFolder::makeFoldersFor(const QString &runFolder, const QString &outputPath)
{
    const QString top = runFolder.endsWith(QLatin1Char('/')) ? runFolder : runFolder + QLatin1Char('/');
    if (!outputPath.startsWith(top))
        return std::nullopt;
    const QStringList parts = outputPath.mid(top.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder = runFolder;
    for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
        folder += QLatin1Char('/') + parts.at(k);
        if (FileSystem::makeDirectory(folder))
            continue;
        const FileSystem::Lookup there = FileSystem::linkStatus(folder);
        if (!there.entry || there.entry->kind != FileSystem::Entry::Kind::Directory)
            return ExtractionFailure{ExtractionFailure::Kind::CouldNotCreate, folder};
    }
    return std::nullopt;
}

void OutputFolder::removeEmptyFolders(const QString &runFolder)
{
    for (const QString &name : FileSystem::entryNames(runFolder)) {
        const QString path = runFolder + QLatin1Char('/') + name;
        const FileSystem::Lookup found = FileSystem::linkStatus(path);
        if (!found.entry || found.entry->kind != FileSystem::Entry::Kind::Directory)
            continue;
        removeEmptyFolders(path);
        // Fails, and keeps the folder, when anything is still in it.
        ::rmdir(FileName::bytes(path).constData());
    }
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
