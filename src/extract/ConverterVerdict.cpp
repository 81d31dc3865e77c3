// A converter run judged by its exit, its words and the files it left.
#include "extract/ConverterVerdict.h"

#include "tools/FileSystem.h"

#include <QRegularExpression>

#include <algorithm>

namespace tonvale {

namespace {

QStringList linesOf(const QByteArray &standardError)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]"));
    return QString::fromUtf8(standardError).split(lineBreaks);
}

} // namespace

// The converter says it could not finish an output file when the disk fills up (or a
// file-size limit is reached) while it writes the end of a file, and still exits with
// status 0, leaving a file cut short. It says it in either of two lines, and either
// alone means the file is not whole.
bool ConverterVerdict::saidWritingFailed(const QByteArray &standardError)
{
    const QStringList lines = linesOf(standardError);
    return std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        const QString trimmed = line.trimmed();
        return trimmed.startsWith(QLatin1StringView("Error writing trailer of "))
            || trimmed.startsWith(QLatin1StringView("Error closing file "));
    });
}

namespace {

// Why a converter run did not finish on its own; nothing when it did or was cancelled.
std::optional<ExtractionFailure> runFailure(const ToolRequest &request, const ToolResult &result)
{
    using Kind = ExtractionFailure::Kind;
    switch (result.outcome) {
    case ToolResult::Outcome::Missing:
        return ExtractionFailure{Kind::ToolMissing, request.program};
    case ToolResult::Outcome::FailedToStart:
        return ExtractionFailure{Kind::ToolFailedToStart, request.program, qt_error_string(result.systemError)};
    case ToolResult::Outcome::Crashed:
        return ExtractionFailure{Kind::Killed};
    case ToolResult::Outcome::TimedOut:
        return ExtractionFailure{
            Kind::ToolTimedOut, request.program.section(QLatin1Char('/'), -1), {}, qint64(request.timeLimit.count())};
    case ToolResult::Outcome::Cancelled:
    case ToolResult::Outcome::Finished:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<ExtractionFailure> ConverterVerdict::judge(const ToolRequest &request, const ToolResult &result,
                                                         const ExtractionJob &job)
{
    using Kind = ExtractionFailure::Kind;
    if (auto failure = runFailure(request, result))
        return failure;
    if (result.outcome != ToolResult::Outcome::Finished)
        return std::nullopt;
    if (result.exitCode != 0)
        return ExtractionFailure{Kind::ExitStatus, {}, {}, result.exitCode};
    if (saidWritingFailed(result.standardErrorTail))
        return ExtractionFailure{Kind::WritingUnfinished};
    for (const QString &output : job.outputPaths) {
        const FileSystem::Lookup found = FileSystem::status(output);
        if (!found.entry || found.entry->kind != FileSystem::Entry::Kind::File)
            return ExtractionFailure{Kind::OutputNotWritten, output};
        if (found.entry->size == 0)
            return ExtractionFailure{Kind::OutputEmpty, output};
    }
    return std::nullopt;
}

std::optional<ExtractionReport::FailedJob>
ConverterVerdict::failedJob(const ToolRequest &request, const ToolResult &result, const ExtractionJob &job)
{
    const std::optional<ExtractionFailure> reason = judge(request, result, job);
    if (!reason)
        return std::nullopt;
    const bool cutAtFront = result.standardErrorTail.size() >= ToolProcess::errorTailBytes;
    return ExtractionReport::FailedJob{job.filePath, *reason, lastErrorLines(result.standardErrorTail, cutAtFront),
                                       removeOutputs(job)};
}

std::optional<ExtractionReport::FailedJob>
ConverterVerdict::failedMeasuring(const ToolRequest &request, const ToolResult &result, const QString &filePath)
{
    std::optional<ExtractionFailure> reason = runFailure(request, result);
    if (!reason && result.outcome == ToolResult::Outcome::Finished && result.exitCode != 0)
        reason = ExtractionFailure{ExtractionFailure::Kind::MeasuringFailed, {}, {}, result.exitCode};
    if (!reason)
        return std::nullopt;
    const bool cutAtFront = result.standardErrorTail.size() >= ToolProcess::errorTailBytes;
    return ExtractionReport::FailedJob{filePath, *reason, lastErrorLines(result.standardErrorTail, cutAtFront), {}};
}

// A failed job's outputs go, complete ones too: a track cut short by a full disk or a
// killed converter looks like a good file, and a job is written whole or not at all.
// The folder was made for this run and the job's names are its own, so nothing else
// can be at these paths.
QStringList ConverterVerdict::removeOutputs(const ExtractionJob &job)
{
    QStringList left;
    for (const QString &output : job.outputPaths) {
        if (FileSystem::linkStatus(output).entry && !FileSystem::removeEntry(output))
            left.append(output);
    }
    return left;
}

QStringList ConverterVerdict::lastErrorLines(const QByteArray &standardError, bool cutAtFront, int count)
{
    QStringList lines = linesOf(standardError);
    if (cutAtFront && !lines.isEmpty())
        lines.removeFirst();

    QStringList kept;
    for (const QString &line : std::as_const(lines)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const bool isProgress = (trimmed.startsWith(QLatin1StringView("size="))
                                 || trimmed.startsWith(QLatin1StringView("frame=")))
            && trimmed.contains(QLatin1StringView("time="));
        if (!isProgress)
            kept.append(trimmed);
    }
    return kept.mid(std::max<qsizetype>(0, kept.size() - count));
}

} // namespace tonvale
