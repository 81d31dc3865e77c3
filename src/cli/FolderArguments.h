// What the verbs say about FOLDER arguments taken with -r: the name each file found
// inside one goes by (the folder as given, then the path below it), the folders that
// could not be read, and one line per folder for the files in it without audio.
#pragma once

#include "tools/FolderWalk.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tonvale {

class FolderArguments {
public:
    // The arguments as given and as made absolute (the latter is what the walk saw).
    FolderArguments(const QStringList &given, const QStringList &absolute);

    // The input's name as the user would write it: a named file as given, a found
    // file as its folder argument was given followed by the path below it.
    QString shownName(const FolderWalk::Input &input) const;

    // One sentence per folder that could not be read ("could not read Show/Locked:
    // Permission denied; the files in it were not taken").
    QStringList unreadable(const QList<FolderWalk::Unreadable> &folders) const;

    // Counts a file found inside a folder argument that holds no audio.
    void countWithoutAudio(const FolderWalk::Input &input);
    // One sentence per folder argument with such files, in argument order:
    // "skipped 3 files without audio in Show".
    QStringList skippedWithoutAudio() const;

private:
    QString shownPath(const QString &path, qsizetype argument) const;

    QStringList given_;
    QStringList absolute_;
    QMap<qsizetype, int> withoutAudio_; // by argument position
};

} // namespace tonvale
