// Option scanning shared by the probe and extract verbs.
#include "cli/ArgumentScanner.h"

namespace tonvale {

ArgumentScanner::ArgumentScanner(const QStringList &arguments) : m_arguments(arguments) {}

std::optional<QString> ArgumentScanner::nextOption()
{
    while (m_next < m_arguments.size()) {
        const QString &argument = m_arguments[m_next++];
        if (m_onlyFiles || !argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-"))
            m_files.append(argument);
        else if (argument == QStringLiteral("--"))
            m_onlyFiles = true;
        else
            return argument;
    }
    return std::nullopt;
}

std::optional<QString> ArgumentScanner::takeValue()
{
    if (m_next >= m_arguments.size())
        return std::nullopt;
    return m_arguments[m_next++];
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
