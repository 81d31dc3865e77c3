// Option scanning shared by the probe and extract verbs.
#include "cli/ArgumentScanner.h"

#include <algorithm>

namespace tonvale {

ArgumentScanner::ArgumentScanner(const QStringList &arguments) : arguments_(arguments) {}

// Appends each FILE it passes (any argument after "--", one without a leading dash, or "-" alone)
// and keeps going, so ["a", "-", "-o"] collects a and - before returning -o; "--" itself is
// consumed and never returned.
std::optional<QString> ArgumentScanner::nextOption()
{
    while (next_ < arguments_.size()) {
        const QString &argument = arguments_[next_++];
        if (onlyFiles_ || !argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-"))
            files_.append(argument);
        else if (argument == QStringLiteral("--"))
            onlyFiles_ = true;
        else
            return argument;
    }
    return std::nullopt;
}

// Takes the next argument whatever it looks like, so in "-o -x" the value is "-x".
std::optional<QString> ArgumentScanner::takeValue()
{
    if (next_ >= arguments_.size())
        return std::nullopt;
    return arguments_[next_++];
}

bool ArgumentScanner::isHelp(const QString &option)
{
    return option == QStringLiteral("--help") || option == QStringLiteral("-h");
}

std::optional<std::chrono::milliseconds> ArgumentScanner::timeLimit(const QString &value)
{
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    // The negated comparison also turns away NaN, for which every comparison is false.
    if (!ok || !(seconds > 0) || seconds > 86400)
        return std::nullopt;
    // At least a millisecond: a limit of zero would mean no limit at all.
    return std::chrono::milliseconds(std::max(qint64(seconds * 1000), qint64(1)));
}

std::optional<int> ArgumentScanner::positiveCount(const QString &value)
{
    // Digits only first, because toInt would accept a sign such as "+3"; ok then catches values
    // past int's range.
    if (value.isEmpty() || !std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int count = value.toInt(&ok);
    if (!ok || count < 1)
        return std::nullopt;
    return count;
}

std::optional<QStringList> ArgumentScanner::commaList(const QString &value)
{
    // Split keeps empty parts, so "", "1," and "1,,3" all fail.
    const QStringList items = value.split(QLatin1Char(','));
    if (std::any_of(items.begin(), items.end(), [](const QString &item) { return item.isEmpty(); }))
        return std::nullopt;
    return items;
}

} // namespace tonvale
