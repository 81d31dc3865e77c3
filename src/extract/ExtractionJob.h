// One converter run of an extraction, and the ordered job list built from the files
// of the list (one job per file that has audio tracks).
#pragma once

#include "extract/ChapterPlan.h"
#include "extract/ConverterArguments.h"
#include "extract/LoudnessPass.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tonvale {

struct FileRow;

// What a job needs to know of one listed file (the file row's fields of the same names).
struct ExtractionSource {
    QString filePath;                   // absolute path of the input
    double duration = 0;                // seconds; 0 when unknown
    QStringList audioTrackIDs;          // stream index of each audio track to extract, as decimal text
    QStringList audioCodecs;            // codec name of each of them, same order
    QStringList audioLanguages{};       // language tag of each ("" untagged); may be left empty
    QList<int> audioTrackNumbers{};     // each one's number among all of the file's audio tracks
                                        // (1-based); left empty, they are numbered 1, 2, ...
    QList<AudioDetails> audioDetails{}; // the sound of each; may be left empty
    QString title{};                    // the file's title tag; "" when it has none
    int audioTrackCount = 0;            // all of the file's audio tracks; 0: those listed here
    QString outputSubfolder{};          // where under the output folder its outputs go ("Season 1/Disc 2");
                                        // empty: the output folder itself
    QList<Chapter> chapters{};          // the file's chapters, where a run that splits cuts
    double startTime = 0;               // where the container's time starts (FileProbe::startTime)

    // The row's chosen audio tracks, with their numbers among all of its audio tracks.
    static ExtractionSource fromRow(const FileRow &row);

    // The tracks as a job writes them.
    QList<OutputTrack> tracks() const;
    // What the tags of its outputs take from the file.
    SourceFacts facts() const;
};

struct ExtractionJob {
    // How the jobs of a run are built: the output format, its quality and tags;
    // whether the converter reads each input once (every track from one reading) or,
    // as by default, names the input again for every track; whether names carry languages.
    using Style = TrackLayout;

    // Names jobs one source at a time, keeping the output base names of every job it
    // has named apart within each output folder (a source's outputSubfolder is a
    // folder of its own); collect() is this applied to a whole list, so a front end
    // that names each job as soon as its file is probed gets exactly the same names.
    class Namer {
    public:
        Namer(QString outputFolderPath, Style style);

        // The job for the next source, or nothing when the source has no audio track
        // (then no name is used up).
        std::optional<ExtractionJob> next(const ExtractionSource &source);

    private:
        QString outputFolderPath_;
        Style style_;
        QSet<QString> usedBaseNames_;
    };

    QString filePath;                // the input
    QStringList arguments;           // the converter's full argument list (buildConverterArguments)
    double duration = 0;             // seconds; progress is measured against it
    QStringList outputPaths;         // every file the run must leave behind, in track order
    int lossyToLossy = 0;            // its tracks encoded from one lossy codec to another
    QList<ChapterNote> chapterNotes; // how the file's chapters were put in order to split it
    // With a loudness target: the runner measures the tracks first (the pass's own
    // converter run) and then runs the arguments it builds with their gains, not
    // `arguments`, which lack them. Nothing otherwise.
    std::optional<LoudnessPass> loudness{};

    // One job per source with audio tracks, in the order given; sources without audio
    // give none. Each track is written in the style's format (copied, or encoded
    // unless it is in the format's codec already).
    // Output names are "<base> <k>.<ext>" inside outputFolderPath (or its
    // outputSubfolder); when an earlier job of the same list already used a base name
    // in the same folder (compared case-sensitively), the later one takes
    // "<base> (2)", then "(3)" and so on, so no job overwrites the outputs of another.
    // When the style splits at chapters, a source with chapters to cut at gets one
    // output per chapter of each track instead, all from one reading
    // (ChapterSplit::arguments, named "<base> <k> - <NN> <title>.<ext>").
    static QList<ExtractionJob> collect(const QList<ExtractionSource> &sources, const QString &outputFolderPath,
                                        Style style);

    // The same for the rows of the file list, in the order shown.
    static QList<ExtractionJob> collect(const QList<FileRow> &rows, const QString &outputFolderPath, Style style);
};

} // namespace tonvale
