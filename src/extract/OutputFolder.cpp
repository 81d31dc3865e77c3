// Folder replacement and removal on the exact bytes of the names, never following a
// link when removing.
#include "extract/OutputFolder.h"

#include "tools/FileSystem.h"

#include <QDir>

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

std::optional<ExtractionFailure> OutputFolder::prepare(const QString &path, bool replaceExisting)
{
    if (path.isEmpty())
        return ExtractionFailure{ExtractionFailure::Kind::NoFolderGiven};
    const QString absolute = QDir::cleanPath(FileSystem::absolute(path));
    if (absolute == QStringLiteral("/"))
        return ExtractionFailure{ExtractionFailure::Kind::RootFolder};

    const QString parent = FileSystem::parentOf(absolute);
    if (!FileSystem::isDirectory(parent))
        return ExtractionFailure{ExtractionFailure::Kind::ParentMissing, parent};

    if (FileSystem::linkStatus(absolute).entry) {
        if (!replaceExisting)
            return ExtractionFailure{ExtractionFailure::Kind::AlreadyExists, absolute};
        if (const auto error = remove(absolute))
            return error;
    }
    if (!FileSystem::makeDirectory(absolute))
        return ExtractionFailure{ExtractionFailure::Kind::CouldNotCreate, absolute};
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
