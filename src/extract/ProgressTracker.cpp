// Progress arithmetic over the converter's "time=HH:MM:SS.hh" reports.
#include "extract/ProgressTracker.h"

#include "extract/Utils.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace tonvale {

ProgressTracker::ProgressTracker(int jobIndex, int jobCount, double duration)
    : m_jobIndex(jobIndex), m_jobCount(std::max(jobCount, 1)), m_duration(duration)
{
}

double ProgressTracker::sliceStart() const
{
    return (double(m_jobIndex) / double(m_jobCount)) * 100.0;
}

std::optional<double> ProgressTracker::handleConverterOutput(const QByteArray &chunk) const
{
    static const QByteArray marker("time=");
    if (!chunk.contains(marker))
        return std::nullopt;
    if (!(std::isfinite(m_duration) && m_duration > 0))
        return std::nullopt;

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(chunk);
    if (decoder.hasError())
        return std::nullopt;

    // Anchoring on "time=" skips the "Duration: 00:10:00.00" of the input listing,
    // which often shares a chunk with the first position report.
    const QStringList matches = Utils::matchesForRegex(
        QStringLiteral("time=") + QLatin1StringView(progressPattern), text);
    if (matches.isEmpty())
        return std::nullopt;
    // A chunk holding several reports (a short job can deliver all of its standard
    // error at once) is as far along as its latest one.
    const auto seconds = Utils::secondsFromTimeText(matches.last().mid(5));
    if (!seconds || !std::isfinite(*seconds))
        return std::nullopt;

    const double start = sliceStart();
    const double share = ((*seconds / m_duration) * 100.0) / double(m_jobCount);
    // The end is computed like the next job's start, so that the bar meets it exactly.
    const double end = (double(m_jobIndex + 1) / double(m_jobCount)) * 100.0;
    return std::clamp(start + share, start, end);
}

} // namespace tonvale
