// Walks one verb's arguments the way every verb of tonvale-cli reads them: FILEs are
// collected, "--" ends the options, "-" alone is a FILE, anything else with a leading
// dash is an option for the verb to handle.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace tonvale {

class ArgumentScanner {
public:
    explicit ArgumentScanner(const QStringList &arguments);

    // The next option, collecting the FILEs before it; nothing once every argument is read.
    std::optional<QString> nextOption();

    // Takes the argument after the current option as its value; nothing when there is none.
    std::optional<QString> takeValue();

    // The FILE arguments met so far, in order.
    const QStringList &files() const { return files_; }

    static bool isHelp(const QString &option);

    // A --time-limit value: seconds above 0 and at most a day, as a duration of at
    // least a millisecond; nothing when the text is not such a number.
    static std::optional<std::chrono::milliseconds> timeLimit(const QString &value);

    // A count such as --jobs N: a whole number of at least 1, written in decimal
    // digits only; nothing otherwise.
    static std::optional<int> positiveCount(const QString &value);

    // A LIST such as --track 1,3: its items, split at commas; nothing when the LIST
    // or one of its items is empty.
    static std::optional<QStringList> commaList(const QString &value);

private:
    QStringList arguments_;
    QStringList files_;
    qsizetype next_ = 0;
    bool onlyFiles_ = false;
};

} // namespace tonvale
