// Option scanning shared by the probe and extract verbs.
#include "cli/ArgumentScanner.h"

namespace tonvale {

ArgumentScanner::ArgumentScanner(const QStringList &arguments) : arguments_(arguments) {}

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
    if (!ok || !(seconds > 0) || seconds > 86400)
        return std::nullopt;
    return std::chrono::milliseconds(qint64(seconds * 1000));
}

} // namespace tonvale
