// Job list: converter arguments per file, with output base names kept apart.
#include "extract/ExtractionJob.h"

#include "extract/ConverterArguments.h"
#include "probe/FileRow.h"

#include <QSet>

namespace tonvale {

ExtractionSource ExtractionSource::fromRow(const FileRow &row)
{
    return {row.filePath, row.duration, row.audioTrackIDs, row.audioCodecs};
}

QList<ExtractionJob> ExtractionJob::collect(const QList<FileRow> &rows, const QString &outputFolderPath, bool forceMP3)
{
    QList<ExtractionSource> sources;
    sources.reserve(rows.size());
    for (const FileRow &row : rows)
        sources.append(ExtractionSource::fromRow(row));
    return collect(sources, outputFolderPath, forceMP3);
}

QList<ExtractionJob> ExtractionJob::collect(const QList<ExtractionSource> &sources,
                                            const QString &outputFolderPath, bool forceMP3)
{
    QList<ExtractionJob> jobs;
    QSet<QString> usedBaseNames;
    for (const ExtractionSource &source : sources) {
        if (source.audioTrackIDs.isEmpty())
            continue;
        const QString baseName = InputName::fromPath(source.filePath).baseName;
        QString chosen = baseName;
        for (int copy = 2; usedBaseNames.contains(chosen); ++copy)
            chosen = QStringLiteral("%1 (%2)").arg(baseName).arg(copy);
        usedBaseNames.insert(chosen);

        ExtractionJob job;
        job.filePath = source.filePath;
        job.duration = source.duration;
        job.arguments = buildConverterArguments(source.filePath, outputFolderPath, source.audioTrackIDs,
                                                source.audioCodecs, forceMP3, chosen);
        job.outputPaths = converterOutputPaths(job.arguments);
        jobs.append(job);
    }
    return jobs;
}

} // namespace tonvale
