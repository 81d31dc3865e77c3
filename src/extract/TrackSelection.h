// Which audio tracks of every file a run keeps: by number among the file's audio
// tracks and by language tag. An empty list keeps everything on its side.
#pragma once

#include "extract/ExtractionJob.h"

#include <QList>
#include <QStringList>

namespace tonvale {

struct TrackSelection {
    QList<int> numbers;    // 1-based numbers among a file's audio tracks
    QStringList languages; // tags, compared without regard to case; "und" also keeps an untagged track

    bool keepsEverything() const { return numbers.isEmpty() && languages.isEmpty(); }

    // Whether a track passes both lists.
    bool keeps(int number, const QString &languageTag) const;

    // The source with only the tracks kept, each keeping its own number.
    ExtractionSource appliedTo(const ExtractionSource &source) const;
};

} // namespace tonvale
