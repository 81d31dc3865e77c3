// The verdict on one converter run: whether it wrote its job's outputs, judged by how
// it ended, by its own word that it could not finish writing a file and by the files
// actually on disk; and, for a failed job, the complaint worth showing and the
// removal of whatever it wrote.
#pragma once

#include "extract/ExtractionFailure.h"
#include "extract/ExtractionJob.h"
#include "extract/ExtractionReport.h"
#include "tools/ToolProcess.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace tonvale {

class ConverterVerdict {
public:
    ConverterVerdict() = delete;

    // Why the job failed; nothing when it wrote every output, and nothing for a run
    // that was cancelled (a cancel is no failure of the job).
    static std::optional<ExtractionFailure> judge(const ToolRequest &request, const ToolResult &result,
                                                  const ExtractionJob &job);

    // judge, and for a failure the job's entry in the report: the converter's last
    // error lines, and the outputs that could not be removed (the others are removed).
    static std::optional<ExtractionReport::FailedJob> failedJob(const ToolRequest &request, const ToolResult &result,
                                                                const ExtractionJob &job);

    // The same for the run that measures a job's loudness, which writes no file: why it
    // failed, the converter's last error lines with it; nothing when it finished with
    // status 0 or was cancelled.
    static std::optional<ExtractionReport::FailedJob>
    failedMeasuring(const ToolRequest &request, const ToolResult &result, const QString &filePath);

    // Whether the converter said that it could not finish writing an output file: a
    // line that starts with "Error writing trailer of " or "Error closing file ".
    static bool saidWritingFailed(const QByteArray &standardError);

    // Removes the job's outputs, whole or cut short; returns those still there.
    static QStringList removeOutputs(const ExtractionJob &job);

    // The last `count` lines of the converter's standard error worth showing: split on
    // "\n" and "\r", trimmed, without empty lines and without the converter's
    // "size=... time=... bitrate=..." progress lines, which would hide the complaint.
    // When `cutAtFront` is true the text is the end of a longer output, so its first
    // (partial) line is dropped.
    static QStringList lastErrorLines(const QByteArray &standardError, bool cutAtFront, int count = 5);
};

} // namespace tonvale
