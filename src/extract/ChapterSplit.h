// Each kept track of a file split at its chapters, one output per chapter, all from
// one converter run that reads the input once: the names of the pieces and the
// converter's arguments.
#pragma once

#include "extract/ChapterPlan.h"
#include "extract/ConverterArguments.h"

#include <QString>

#include <optional>

namespace tonvale {

class ChapterSplit {
public:
    ChapterSplit() = delete;

    // The longest file name, in bytes, that Linux file systems take.
    static constexpr qsizetype maxNameBytes = 255;

    // A chapter title as a name carries it: "/" and control characters become "-",
    // runs of white space one space, and none is left at either end.
    static QString cleanTitle(const QString &title);

    // "<base> <k> - <NN> <title>.<ext>", with a language part "<base> <k> - <NN>
    // <title>.<lang>.<ext>": the title cleaned and cut at a character boundary so that
    // the whole name fits in maxNameBytes. Without a title, or with one that cleans to
    // nothing, "<base> <k> - <NN>.<ext>".
    static QString pieceName(const QString &baseName, int trackNumber, const QString &pieceNumber,
                             const std::optional<QString> &title, const QString &language, const QString &extension);

    // Every piece of every track, in track order and then piece order, from one
    // reading of filePath. A track written in a format that encodes is decoded once
    // and cut at the samples (a track already in a lossless format's codec is encoded
    // again, losslessly, and so is a FLAC track in the copy formats: a copy keeps the
    // whole track's length in its header); any other is copied and cut at the packets.
    // No piece carries the source's chapters. A last output that reads the first track
    // to its end and writes nothing keeps the converter's position that of the file.
    static ConverterArguments arguments(const QString &filePath, const QString &outputFolderPath,
                                        const QList<OutputTrack> &tracks, const TrackLayout &layout,
                                        const QString &outputBaseName, const SourceFacts &source,
                                        const ChapterPlan &plan);
};

} // namespace tonvale
