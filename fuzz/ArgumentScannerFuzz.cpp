// Fuzz target of the command line's argument scanner: the input is split at line ends
// into argv entries, which are scanned the way the verbs do (options that take a value
// take the next entry), and every value goes through the value readers.
#include "FuzzCheck.h"

#include "cli/ArgumentScanner.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <cstdint>

using namespace tonvale;
using fuzz::require;

namespace {

bool takesValue(const QString &option)
{
    static const QStringList valued = {
        QStringLiteral("-o"), QStringLiteral("--output"), QStringLiteral("--track"),      QStringLiteral("--language"),
        QStringLiteral("-j"), QStringLiteral("--jobs"),   QStringLiteral("--time-limit"), QStringLiteral("--workers"),
    };
    return valued.contains(option);
}

void checkValueReaders(const QString &value)
{
    if (const auto limit = ArgumentScanner::timeLimit(value))
        require(limit->count() > 0 && *limit <= std::chrono::hours(24), "a time limit lies above 0 and within a day");
    if (const auto count = ArgumentScanner::positiveCount(value)) {
        require(*count >= 1, "a count is at least 1");
        qsizetype zeros = 0;
        while (zeros + 1 < value.size() && value.at(zeros) == QLatin1Char('0'))
            ++zeros;
        require(QString::number(*count) == value.mid(zeros), "a count is the number written");
    }
    if (const auto items = ArgumentScanner::commaList(value)) {
        require(!items->contains(QString()), "a list has no empty item");
        require(items->join(QLatin1Char(',')) == value, "a list's items make up the list");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList arguments;
    if (!bytes.isEmpty())
        for (const QByteArray &entry : bytes.split('\n'))
            arguments.append(QString::fromUtf8(entry));

    ArgumentScanner scanner(arguments);
    qsizetype options = 0;
    qsizetype values = 0;
    while (const std::optional<QString> option = scanner.nextOption()) {
        ++options;
        require(option->startsWith(QLatin1Char('-')) && *option != QStringLiteral("-")
                    && *option != QStringLiteral("--"),
                "an option has a dash and is neither \"-\" nor \"--\"");
        (void)ArgumentScanner::isHelp(*option);
        checkValueReaders(*option);
        if (!takesValue(*option))
            continue;
        if (const std::optional<QString> value = scanner.takeValue()) {
            ++values;
            checkValueReaders(*value);
        }
    }
    require(!scanner.nextOption().has_value(), "a finished scan stays finished");

    // Every entry is a FILE, an option, a value, or the one "--" that ends the options.
    const qsizetype ends = arguments.size() - options - values - scanner.files().size();
    require(ends == 0 || ends == 1, "every argument is accounted for");
    qsizetype at = 0;
    for (const QString &file : scanner.files()) {
        while (at < arguments.size() && arguments.at(at) != file)
            ++at;
        require(at < arguments.size(), "the FILEs keep their order");
        ++at;
    }
    return 0;
}
