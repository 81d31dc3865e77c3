// Names and sentences for the files and folders a walk of FOLDER arguments met.
#include "cli/FolderArguments.h"

#include <QtGlobal>

namespace tonvale {

FolderArguments::FolderArguments(const QStringList &given, const QStringList &absolute)
    : given_(given), absolute_(absolute)
{}

QString FolderArguments::shownPath(const QString &path, qsizetype argument) const
{
    const QString &folder = absolute_.at(argument);
    // The walk joins below the folder exactly as it was passed, so the rest of the
    // path is what lies below it.
    if (!path.startsWith(folder))
        return path;
    return given_.at(argument) + path.mid(folder.size());
}

QString FolderArguments::shownName(const FolderWalk::Input &input) const
{
    if (!input.wasFound())
        return given_.at(input.argument);
    return shownPath(input.path, input.argument);
}

QStringList FolderArguments::unreadable(const QList<FolderWalk::Unreadable> &folders) const
{
    QStringList sentences;
    for (const FolderWalk::Unreadable &folder : folders)
        sentences.append(QStringLiteral("could not read %1: %2; the files in it were not taken")
                             .arg(shownPath(folder.path, folder.argument), qt_error_string(folder.error)));
    return sentences;
}

void FolderArguments::countWithoutAudio(const FolderWalk::Input &input)
{
    ++withoutAudio_[input.argument];
}

QStringList FolderArguments::skippedWithoutAudio() const
{
    QStringList sentences;
    for (auto counted = withoutAudio_.cbegin(); counted != withoutAudio_.cend(); ++counted) {
        const int count = counted.value();
        sentences.append(QStringLiteral("skipped %1 %2 without audio in %3")
                             .arg(QString::number(count), count == 1 ? QStringLiteral("file") : QStringLiteral("files"),
                                  given_.at(counted.key())));
    }
    return sentences;
}

} // namespace tonvale
