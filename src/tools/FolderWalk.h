// The files inside the folders a user gives: a depth-first walk in natural name
// order that skips hidden entries, never follows a link to a folder, and names the
// folders it could not read instead of stopping at them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

namespace tonvale {

class FolderWalk {
public:
    // A folder that could not be listed, with the system's errno.
    struct Unreadable {
        QString path;
        int error = 0;
        qsizetype argument = 0; // with expand(): the position of the folder argument it lies in
    };

    // One input to take: a path as named, or a file found under a folder argument.
    struct Input {
        QString path;
        // For a file found by the walk: the folder argument as given, and the folder
        // that holds the file relative to it ("" directly inside, "Season 1/Disc 2").
        std::optional<QString> foundUnder;
        QString relativeFolder;
        // The position of the argument it comes from (for a found file, its folder's).
        qsizetype argument = 0;

        bool wasFound() const { return foundUnder.has_value(); }
    };

    struct Expansion {
        QList<Input> inputs;
        QList<Unreadable> unreadable;
    };

    // Every file under folder, in walk order, as paths that start with folder. A
    // folder of `leaveOut` (compared with links resolved) is not gone into.
    struct Walk {
        QList<Input> files;
        QList<Unreadable> unreadable;
    };
    static Walk walk(const QString &folder, const std::atomic_bool *stop = nullptr, const QStringList &leaveOut = {});

    // The arguments with each folder replaced by the files the walk finds in it. A
    // folder given twice is walked once, and a file found by a walk that is also named
    // or found elsewhere is taken once, at its first place. Two names of one file both
    // given by hand stay two inputs, as they are without walking. The walks leave out
    // the folders of `leaveOut` (where a run writes, which is never its own input).
    static Expansion expand(const QStringList &arguments, const std::atomic_bool *stop = nullptr,
                            const QStringList &leaveOut = {});

    // "Ep 2" before "Ep 10", letter case ignored; names equal but for case or leading
    // zeros are still put in one fixed order.
    static bool naturalLess(const QString &left, const QString &right);
};

} // namespace tonvale
