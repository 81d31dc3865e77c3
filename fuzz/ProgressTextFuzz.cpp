// Fuzz target of the progress text: the converter's standard error read by
// ProgressTracker, the clock-text helpers of ProgressText and the probe's duration text.
//
// Input: an optional first line "JOB COUNT DURATION" (job index, job count, seconds),
// then the chunk of standard error. Without that line the whole input is the chunk of
// job 0 of 1, ten seconds long.
#include "FuzzCheck.h"

#include "extract/ProgressText.h"
#include "extract/ProgressTracker.h"
#include "probe/FileProbe.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace tonvale;
using fuzz::require;

namespace {

struct Job {
    int index = 0;
    int count = 1;
    double duration = 10;
};

// Reads the first line as a job when it is one; otherwise leaves the defaults and the chunk whole.
Job readJob(QByteArray &chunk)
{
    Job job;
    const qsizetype end = chunk.indexOf('\n');
    if (end < 0)
        return job;
    int index = 0;
    int count = 0;
    double duration = 0;
    char rest = 0;
    const QByteArray line = chunk.left(end);
    if (std::sscanf(line.constData(), "%d %d %lf%c", &index, &count, &duration, &rest) != 3)
        return job;
    // The runner only ever makes jobs within its count.
    if (count < 1 || count > 100000 || index < 0 || index >= count)
        return job;
    chunk.remove(0, end + 1);
    return {index, count, duration};
}

void checkTracker(const Job &job, const QByteArray &chunk)
{
    const ProgressTracker tracker(job.index, job.count, job.duration);
    const std::optional<double> value = tracker.handleConverterOutput(chunk);
    const std::optional<double> fraction = tracker.jobFraction(chunk);
    require(value.has_value() == fraction.has_value(), "bar value and job fraction agree on moving");
    if (!value)
        return;
    const double start = tracker.sliceStart();
    const double end = double(job.index + 1) / double(job.count) * 100.0;
    require(*value >= start && *value <= end, "the bar stays within the job's slice");
    require(*fraction >= 0 && *fraction <= 1, "the job fraction lies within 0 and 1");
}

void checkClockTexts(const QString &text)
{
    // Every clock time the tracker's pattern finds has two digits per field; with a
    // real "." it reads as seconds.
    for (const QString &match :
         ProgressText::matchesForRegex(QLatin1StringView(ProgressTracker::progressPattern), text)) {
        require(match.size() == 11, "a clock match is eleven characters");
        if (match.at(8) == QLatin1Char('.'))
            require(ProgressText::secondsFromTimeText(match).has_value(), "a matched clock time reads as seconds");
    }

    const std::optional<double> seconds = ProgressText::secondsFromTimeText(text);
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > 1e9)
        return;
    // The duration text keeps whole seconds and rounds the hundredths on their own,
    // so it reads back within a second of what it shows.
    const std::optional<double> again = ProgressText::secondsFromTimeText(FileProbe::durationText(*seconds));
    require(again.has_value(), "a duration text reads as seconds");
    require(std::fabs(*again - *seconds) < 1.0, "a duration text reads back within a second");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray chunk(reinterpret_cast<const char *>(data), qsizetype(size));
    const Job job = readJob(chunk);
    checkTracker(job, chunk);
    checkClockTexts(QString::fromUtf8(chunk));
    (void)FileProbe::durationText(job.duration);
    return 0;
}
