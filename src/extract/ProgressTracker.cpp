// Progress arithmetic over the converter's "time=HH:MM:SS.hh" reports.
#include "extract/ProgressTracker.h"

#include "extract/ProgressText.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace tonvale {

ProgressTracker::ProgressTracker(int jobIndex, int jobCount, double duration)
    : jobIndex_(jobIndex), jobCount_(std::max(jobCount, 1)), duration_(duration)
{}

double ProgressTracker::sliceStart() const
{
    return (double(jobIndex_) / double(jobCount_)) * 100.0;
}

std::optional<double> ProgressTracker::position(const QByteArray &chunk) const
{
    static const QByteArray marker("time=");
    if (!chunk.contains(marker))
        return std::nullopt;
    if (!(std::isfinite(duration_) && duration_ > 0))
        return std::nullopt;

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(chunk);
    if (decoder.hasError())
        return std::nullopt;

    // Anchoring on "time=" skips the "Duration: 00:10:00.00" of the input listing,
    // which often shares a chunk with the first position report.
    const QStringList matches = ProgressText::matchesForRegex(
        QStringLiteral("time=") + QLatin1StringView(progressPattern), text);
    if (matches.isEmpty())
        return std::nullopt;
    // A chunk holding several reports (a short job can deliver all of its standard
    // error at once) is as far along as its latest one.
    const auto seconds = ProgressText::secondsFromTimeText(matches.last().mid(5));
    if (!seconds || !std::isfinite(*seconds))
        return std::nullopt;
    return seconds;
}

std::optional<double> ProgressTracker::handleConverterOutput(const QByteArray &chunk) const
{
    const auto seconds = position(chunk);
    if (!seconds)
        return std::nullopt;
    const double start = sliceStart();
    const double share = ((*seconds / duration_) * 100.0) / double(jobCount_);
    // The end is computed like the next job's start, so that the bar meets it exactly.
    const double end = (double(jobIndex_ + 1) / double(jobCount_)) * 100.0;
    return std::clamp(start + share, start, end);
}

std::optional<double> ProgressTracker::jobFraction(const QByteArray &chunk) const
{
    const auto seconds = position(chunk);
    if (!seconds)
        return std::nullopt;
    return std::clamp(*seconds / duration_, 0.0, 1.0);
}

} // namespace tonvale
