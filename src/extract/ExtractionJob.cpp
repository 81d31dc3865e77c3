// Job list: converter arguments per file, with output base names kept apart.
#include "extract/ExtractionJob.h"

#include "extract/ChapterSplit.h"
#include "extract/ConverterArguments.h"
#include "probe/FileRow.h"

#include <utility>

namespace tonvale {

ExtractionSource ExtractionSource::fromRow(const FileRow &row)
{
    // The track count is taken from every audio ID, chosen or not, so "<k>/<n>" counts all of the
    // file's tracks.
    ExtractionSource source{row.filePath, row.duration, {}, {}, {}, {}, {}, row.title, int(row.audioTrackIDs.size())};
    QList<AudioDetails> details;
    // Details are gathered in the order the audio streams appear and matched to IDs by position.
    // Missing entries give default details.
    for (const TrackInfo &track : row.tracksInfo) {
        if (track.trackType == TrackInfo::audio)
            details.append(AudioDetails::fromStream(track.trackDictionary));
    }
    source.chapters = row.chapters;
    source.startTime = row.startTime;
    for (qsizetype k = 0; k < row.audioTrackIDs.size(); ++k) {
        // A track without a chosen flag counts as chosen.
        if (!row.audioTrackChosen.value(k, true))
            continue;
        source.audioTrackIDs.append(row.audioTrackIDs.at(k));
        source.audioCodecs.append(row.audioCodecs.value(k));
        source.audioLanguages.append(row.audioLanguages.value(k));
        // The number keeps the track's position in the file. Choosing tracks 1 and 3 names the
        // outputs "... 1" and "... 3", not 1 and 2.
        source.audioTrackNumbers.append(int(k + 1));
        source.audioDetails.append(details.value(k));
    }
    return source;
}

QList<OutputTrack> ExtractionSource::tracks() const
{
    QList<OutputTrack> tracks;
    for (qsizetype k = 0; k < audioTrackIDs.size(); ++k)
        tracks.append({audioTrackIDs.at(k), audioCodecs.value(k), audioTrackNumbers.value(k, int(k + 1)),
                       audioLanguages.value(k), audioDetails.value(k)});
    return tracks;
}

SourceFacts ExtractionSource::facts() const
{
    return {title, audioTrackCount > 0 ? audioTrackCount : int(audioTrackIDs.size())};
}

QList<ExtractionJob> ExtractionJob::collect(const QList<FileRow> &rows, const QString &outputFolderPath, Style style)
{
    QList<ExtractionSource> sources;
    sources.reserve(rows.size());
    for (const FileRow &row : rows)
        sources.append(ExtractionSource::fromRow(row));
    return collect(sources, outputFolderPath, style);
}

ExtractionJob::Namer::Namer(QString outputFolderPath, Style style)
    : outputFolderPath_(std::move(outputFolderPath)), style_(style)
{}

std::optional<ExtractionJob> ExtractionJob::Namer::next(const ExtractionSource &source)
{
    // A source with no tracks gives no job and reserves no name, so a later input can still take
    // its base name.
    if (source.audioTrackIDs.isEmpty())
        return std::nullopt;
    const QString baseName = InputName::fromPath(source.filePath).baseName;
    // Names are kept apart per folder: the key is the folder, then the base name
    // (a folder name never holds a '/').
    const auto key = [&source](const QString &base) { return source.outputSubfolder + QLatin1Char('/') + base; };
    QString chosen = baseName;
    // Duplicate base names get "Trip (2)", "Trip (3)" and so on. The key includes the subfolder,
    // so the same name in two subfolders does not clash.
    for (int copy = 2; usedBaseNames_.contains(key(chosen)); ++copy)
        chosen = QStringLiteral("%1 (%2)").arg(baseName).arg(copy);
    usedBaseNames_.insert(key(chosen));
    const QString folder = source.outputSubfolder.isEmpty()
        ? outputFolderPath_
        : outputFolderPath_ + QLatin1Char('/') + source.outputSubfolder;

    ExtractionJob job;
    job.filePath = source.filePath;
    job.duration = source.duration;
    // Chapters are planned only when splitting is chosen. Otherwise the empty plan gives the plain
    // per-track outputs below.
    const ChapterPlan plan = style_.output.splitChapters
        ? ChapterPlan::of(source.chapters, source.startTime, source.duration)
        : ChapterPlan{};
    // A file without chapters to cut at is written as if the run did not split.
    ConverterArguments run = plan.pieces.isEmpty()
        ? buildTrackArguments(source.filePath, folder, source.tracks(), style_, chosen, source.facts())
        : ChapterSplit::arguments(source.filePath, folder, source.tracks(), style_, chosen, source.facts(), plan);
    job.chapterNotes = plan.notes;
    job.arguments = std::move(run.arguments);
    job.outputPaths = std::move(run.outputPaths);
    job.lossyToLossy = run.lossyToLossy;
    // Loudness is measured only for formats that encode. The pass gets the same tracks, name and
    // plan, so it matches the outputs built here.
    if (style_.output.loudness && style_.output.row().encodes)
        job.loudness = LoudnessPass{
            *style_.output.loudness, source.filePath, folder, source.tracks(), style_, chosen, source.facts(), plan};
    return job;
}

QList<ExtractionJob> ExtractionJob::collect(const QList<ExtractionSource> &sources, const QString &outputFolderPath,
                                            Style style)
{
    QList<ExtractionJob> jobs;
    // One Namer serves the whole list, so names stay reserved across sources, and the earlier
    // source keeps the plain name.
    Namer namer(outputFolderPath, style);
    for (const ExtractionSource &source : sources) {
        if (auto job = namer.next(source))
            jobs.append(std::move(*job));
    }
    return jobs;
}

} // namespace tonvale
