// The time-left estimate and its rounding.
#include "extract/TimeLeft.h"

#include <algorithm>
#include <cmath>

namespace tonvale {

namespace {

// The speed is measured over about this many seconds of the latest reports: long
// enough to even out a converter's uneven reports, short enough to follow a change.
constexpr double speedWindow = 20;
// How quickly the shown estimate follows a new measurement: in about this many
// seconds downwards, in several times that upwards.
constexpr double followDown = 2;
constexpr double followUp = 8;

} // namespace

// operator[] adds the job if it is new; calling again replaces only the duration and keeps the
// fraction. A non-finite duration counts as 0.
void TimeLeftEstimate::jobKnown(int position, double duration)
{
    Job &job = jobs_[position];
    job.duration = std::isfinite(duration) ? std::max(duration, 0.0) : 0.0;
}

void TimeLeftEstimate::allJobsKnown()
{
    allKnown_ = true;
}

void TimeLeftEstimate::jobStarted(int position, double now)
{
    // try_emplace leaves an already known job untouched; a job started before jobKnown enters with
    // duration 0, so its media counts for nothing until jobKnown gives it one.
    jobs_.try_emplace(position);
    if (!startedAt_)
        startedAt_ = now;
    record(now);
}

void TimeLeftEstimate::jobMoved(int position, double fraction, double now)
{
    Job &job = jobs_[position];
    // The fraction only grows, and an ended job ignores later moves: 0.4 then 0.3 stays 0.4, and
    // 1.5 is held at 1.
    if (!job.ended && std::isfinite(fraction))
        job.fraction = std::clamp(std::max(job.fraction, fraction), 0.0, 1.0);
    record(now);
}

void TimeLeftEstimate::jobEnded(int position, bool done, double now)
{
    Job &job = jobs_[position];
    // A job that is not done keeps its last fraction, so what it converted still counts in
    // mediaThrough, while mediaToGo drops its remainder.
    if (done)
        job.fraction = 1;
    job.ended = true;
    record(now);
}

void TimeLeftEstimate::record(double now)
{
    if (!startedAt_)
        return;
    samples_.push_back({now, mediaThrough()});
    // Keep one sample at or before the window's start, to measure from.
    while (samples_.size() > 2 && samples_[1].at <= now - speedWindow)
        samples_.pop_front();
}

double TimeLeftEstimate::mediaThrough() const
{
    double through = 0;
    for (const auto &[position, job] : jobs_)
        through += job.fraction * job.duration;
    return through;
}

double TimeLeftEstimate::mediaToGo() const
{
    double toGo = 0;
    for (const auto &[position, job] : jobs_) {
        if (!job.ended)
            toGo += (1 - job.fraction) * job.duration;
    }
    return toGo;
}

double TimeLeftEstimate::mediaTotal() const
{
    double total = 0;
    for (const auto &[position, job] : jobs_)
        total += job.duration;
    return total;
}

double TimeLeftEstimate::speed() const
{
    // Example: through 100 at 10 s and 160 at 30 s gives 60 / 20 = 3 media seconds per second.
    if (samples_.size() < 2)
        return 0;
    const Sample &from = samples_.front();
    const Sample &to = samples_.back();
    const double seconds = to.at - from.at;
    return seconds > 0 ? (to.through - from.through) / seconds : 0;
}

std::optional<double> TimeLeftEstimate::secondsLeft(double now)
{
    const double total = mediaTotal();
    if (!allKnown_ || !startedAt_ || total <= 0)
        return std::nullopt;
    const double toGo = mediaToGo();
    // The quiet gate holds only until a first estimate is shown; after that an estimate keeps
    // being given.
    if (!shown_ && (now - *startedAt_ < quietSeconds || (total - toGo) / total < quietShare))
        return std::nullopt;
    const double rate = speed();
    if (toGo <= 0)
        return smooth(0, now);
    if (rate <= 0) // nothing moved lately: keep counting down what was shown
        return shown_ ? std::optional(smooth(std::max(*shown_ - (now - shownAt_), 0.0), now)) : std::nullopt;
    return smooth(toGo / rate, now);
}

double TimeLeftEstimate::smooth(double raw, double now)
{
    if (!shown_) {
        shown_ = raw;
        shownAt_ = now;
        return raw;
    }
    const double elapsed = std::max(now - shownAt_, 0.0);
    const double countedDown = std::max(*shown_ - elapsed, 0.0);
    // Example: 100 shown at 0 s, raw 60 at 2 s. The countdown is 98, raw is lower so the pace is
    // 2, the share is 1 − e⁻¹ ≈ 0.63, and the new value is 98 + 0.63 × (60 − 98) ≈ 74.
    const double pace = raw > countedDown ? followUp : followDown;
    const double share = 1 - std::exp(-elapsed / pace);
    shown_ = countedDown + share * (raw - countedDown);
    shownAt_ = now;
    return *shown_;
}

SpokenTime SpokenTime::of(double seconds)
{
    const double s = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    if (s < 55) {
        const double step = s < 20 ? 5 : 10;
        // Examples: 17 s gives 15 (step 5), 52 s gives 50 (step 10), and 2 s rounds to 0 and is
        // raised to 5.
        return {Unit::Seconds, std::max(5, int(std::lround(s / step) * step)), 0};
    }
    const long wholeMinutes = std::max(1L, std::lround(s / 60));
    // 3570 s rounds to 60 minutes, so it falls through to hours and gives 1 hour 0 minutes.
    if (wholeMinutes < 60)
        return {Unit::Minutes, int(wholeMinutes), 0};
    // Example: 4500 s / 600 = 7.5, which rounds to 8 tens of minutes, 80 minutes in all: 1 hour 20
    // minutes.
    const long tens = std::lround(s / 600) * 10;
    return {Unit::Hours, int(tens / 60), int(tens % 60)};
}

QString SpokenTime::english(bool abbreviated) const
{
    auto part = [abbreviated](int count, const char *shortUnit, const char *one, const char *many) {
        return QString::number(count) + QLatin1Char(' ')
            + QString::fromLatin1(abbreviated      ? shortUnit
                                      : count == 1 ? one
                                                   : many);
    };
    QString said;
    switch (unit) {
    case Unit::Seconds:
        said = part(amount, "s", "second", "seconds");
        break;
    case Unit::Minutes:
        said = part(amount, "min", "minute", "minutes");
        break;
    case Unit::Hours:
        said = part(amount, "h", "hour", "hours");
        if (minutes > 0)
            said += QLatin1Char(' ') + part(minutes, "min", "minute", "minutes");
        break;
    }
    return QStringLiteral("about ") + said;
}

} // namespace tonvale
