// ICU matching on UTF-16 text (QString's own encoding, so no conversion of positions)
// and a locale-independent number reader for clock fields.
#include "extract/ProgressText.h"

#include "tools/Diagnostics.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <string>

namespace tonvale {

namespace {

icu::UnicodeString toUnicode(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

// strtod in the C locale whatever the process locale is: the converter always writes
// "." as its decimal point, and a user's locale must not change how we read it.
std::optional<double> readNumber(const QString &field)
{
    if (field.isEmpty())
        return std::nullopt;
    switch (field.front().unicode()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return std::nullopt;
    default:
        break;
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string bytes = field.toStdString();
    const char *begin = bytes.c_str();
    char *end = nullptr;
    const double value = strtod_l(begin, &end, cLocale);
    // An embedded NUL or any trailing character leaves part of the field unread.
    if (end != begin + bytes.size() || end == begin)
        return std::nullopt;
    return value;
}

} // namespace

QStringList ProgressText::matchesForRegex(const QString &pattern, const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(toUnicode(pattern), 0, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        writeDiagnosticLine(QStringLiteral("invalid regex: ") + QString::fromLatin1(u_errorName(status)));
        return {};
    }

    // The matcher keeps a reference to its input, which must outlive it.
    const icu::UnicodeString input = toUnicode(text);
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return {};

    QStringList matches;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status))
            break;
        matches.append(text.mid(start, end - start));
    }
    return matches;
}

std::optional<double> ProgressText::secondsFromTimeText(const QString &timeText)
{
    const QStringList dotFields = timeText.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (dotFields.isEmpty())
        return std::nullopt;
    const QStringList clockFields = dotFields.first().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (clockFields.size() < 3)
        return std::nullopt;

    const auto hours = readNumber(clockFields.at(0));
    const auto minutes = readNumber(clockFields.at(1));
    const auto seconds = readNumber(clockFields.last());
    const auto hundredths = readNumber(dotFields.last());
    if (!hours || !minutes || !seconds || !hundredths)
        return std::nullopt;
    return *hours * 3600.0 + (*minutes * 60.0 + (*hundredths / 100.0 + *seconds));
}

} // namespace tonvale
