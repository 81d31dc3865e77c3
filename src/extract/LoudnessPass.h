// The measuring pass of loudness normalisation for one job, and what follows from it.
// The converter reads the input once and decodes every track the job writes to a pipe
// of its own (its descriptors 3, 4, ...), where a LoudnessMeter measures the whole
// track as it comes; each track then gets its one gain (LoudnessTarget), and the job's
// converter arguments are built again with those gains in them.
#pragma once

#include "extract/ChapterPlan.h"
#include "extract/ConverterArguments.h"
#include "extract/LoudnessMeter.h"
#include "extract/LoudnessTarget.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace tonvale {

struct LoudnessPass {
    double target = -23; // LUFS
    // What the job's arguments were built from (buildTrackArguments), kept to build
    // them again once the gains are known; the tracks' gains are still empty.
    QString filePath;
    QString outputFolderPath;
    QList<OutputTrack> tracks;
    TrackLayout layout;
    QString outputBaseName;
    SourceFacts source;
    ChapterPlan plan{}; // the pieces each track is cut into; none: whole tracks

    // The measuring run: "-i", the input, then for each track k "-map 0:<id>", the
    // options that give its sound as the encoder gets it (the stereo mix-down of an
    // MP3), a rate and channels where the sniffer named none, and "-c:a pcm_f32le
    // -f f32le pipe:<3+k>": 32-bit float samples on the pipe.
    QStringList measuringArguments() const;

    // One meter per track, in order, for the samples its pipe carries.
    std::vector<LoudnessMeter> meters() const;

    // Each track's gain for what its meter measured (one per track, in order).
    QList<LoudnessGain> gainsFor(const QList<LoudnessMeter::Measurement> &measured) const;

    // The job's converter arguments with each track's gain (one per track, in order;
    // an unmeasured track keeps its level), built as the job's own were: whole tracks,
    // or cut into the plan's pieces, every piece of a track with that track's gain.
    ConverterArguments argumentsWith(const QList<LoudnessGain> &gains) const;

    // The output that stands for track k in a report, of the outputs argumentsWith
    // gives: its own, or when the tracks are cut, its first piece.
    QString outputOfTrack(qsizetype k, const QStringList &outputPaths) const;
};

} // namespace tonvale
