// Chapter times from the report: the integer time and its time base where both are
// there (exact), else the decimal text the sniffer prints beside them.
#include "probe/Chapter.h"

#include "json/JSON.h"

#include <cmath>

namespace tonvale {

namespace {

struct TimeBase {
    qint64 numerator;
    qint64 denominator;
};

// "1/1000000000" as its two numbers; nothing when it is not a fraction above zero.
std::optional<TimeBase> timeBase(const JSON &chapter)
{
    const QString text = QString::fromStdString(chapter["time_base"].stringValue());
    bool numeratorRead = false;
    bool denominatorRead = false;
    const qint64 numerator = text.section(QLatin1Char('/'), 0, 0).toLongLong(&numeratorRead);
    const qint64 denominator = text.section(QLatin1Char('/'), 1, 1).toLongLong(&denominatorRead);
    if (!numeratorRead || !denominatorRead || numerator <= 0 || denominator <= 0)
        return std::nullopt;
    return TimeBase{numerator, denominator};
}

// The chapter's time under `key` ("start" or "end"), in seconds.
std::optional<double> seconds(const JSON &chapter, const char *key, std::optional<TimeBase> base)
{
    // Divided last, so that whole milliseconds in a base of 1/1000 give exact seconds.
    const std::optional<std::int64_t> ticks = chapter[key].int64();
    if (ticks && base)
        return double(*ticks) * double(base->numerator) / double(base->denominator);
    bool read = false;
    const double value = QString::fromStdString(chapter[std::string(key) + "_time"].stringValue()).toDouble(&read);
    if (!read || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

QList<Chapter> Chapter::listFromReport(const JSON &report)
{
    QList<Chapter> chapters;
    const JSON list = report["chapters"];
    for (std::size_t i = 0, n = list.count(); i < n; ++i) {
        const JSON chapter = list[std::int64_t(i)];
        const std::optional<TimeBase> base = timeBase(chapter);
        const std::optional<double> start = seconds(chapter, "start", base);
        const std::optional<double> end = seconds(chapter, "end", base);
        if (!start || !end)
            continue;
        Chapter read{*start, *end, std::nullopt};
        const std::optional<std::string> title = chapter[{"tags", "title"}].string();
        if (title)
            read.title = QString::fromStdString(*title);
        chapters.append(read);
    }
    return chapters;
}

} // namespace tonvale
