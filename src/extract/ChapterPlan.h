// Where a file's tracks are cut when they are split at its chapters: the chapters put
// in time order and made into pieces that cover the whole track, each piece from
// where its chapter starts to where the next one starts.
#pragma once

#include "probe/Chapter.h"

#include <QList>
#include <QString>

#include <optional>

namespace tonvale {

// A chapter the split could not take as the file gives it, and what it did instead.
struct ChapterNote {
    enum class Kind {
        OutOfOrder, // the chapters are not listed in time order: they are cut in time order
        Overlap,    // `chapter` ends after `other` starts: it is cut where `other` starts
        PastEnd,    // `chapter` starts at or after the end of the file: left out
    };
    Kind kind = Kind::OutOfOrder;
    int chapter = 0; // 1-based, in the file's own order; 0 for OutOfOrder
    int other = 0;   // for Overlap: the chapter it runs into

    // In English, for the command line: "chapter 2 overlaps chapter 3; it is cut where 3 starts".
    QString text() const;

    friend bool operator==(const ChapterNote &, const ChapterNote &) = default;
};

// One output of each track.
struct ChapterPiece {
    int number = 0;               // 1-based among the pieces, in time order
    std::optional<QString> title; // its chapter's title tag
    // Where it starts and ends, in seconds of the converter's time (the container's
    // time less its start). The first has no start (it begins with the track's first
    // sample), the last no end (it runs to the track's last), so no sample is lost.
    std::optional<double> from;
    std::optional<double> to;

    friend bool operator==(const ChapterPiece &, const ChapterPiece &) = default;
};

struct ChapterPlan {
    QList<ChapterPiece> pieces; // in time order; none: the file is written as if it had no chapters
    QList<ChapterNote> notes;

    // The pieces of a file with these chapters, its start time and duration (seconds;
    // a duration of 0 is not known). Chapters of no length are skipped; overlapping
    // or out-of-order ones are cut in time order, each where the next starts, and noted.
    static ChapterPlan of(const QList<Chapter> &chapters, double startTime, double duration);

    // A piece's number as its name and tags carry it: two digits ("07"), or as many
    // as the count has above 99.
    QString numberText(int number) const;
};

} // namespace tonvale
