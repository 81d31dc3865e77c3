// Reading the converter's progress text, as ProgressTracker does: every match of a
// pattern in a text, and a converter clock time (HH:MM:SS.hh) as seconds.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tonvale {

class ProgressText {
public:
    ProgressText() = delete;

    // Every whole match (group 0) of `pattern` in `text`, left to right, without
    // overlaps. The pattern is ICU regular-expression syntax with no options
    // (case-sensitive, "." does not match line ends, "^"/"$" anchor to the whole
    // text) and is compiled anew on every call; positions are UTF-16 code units.
    // A pattern that does not compile gives an empty list and the diagnostic line
    // "invalid regex: " followed by ICU's name for the error. Safe on any thread.
    static QStringList matchesForRegex(const QString &pattern, const QString &text);

    // Seconds of a clock text "HH:MM:SS.hh": hours × 3600 + (minutes × 60 +
    // (hundredths / 100 + seconds)). The hundredths field is divided by 100 whatever
    // its length ("00:00:01.5" gives 1.05). Each field is read like strtod in the C
    // locale and must be consumed whole, without leading white space.
    // Nothing when the text cannot be read: no "." field, fewer than three ":"
    // fields in the clock part, or a field that is not a number.
    static std::optional<double> secondsFromTimeText(const QString &timeText);
};

} // namespace tonvale
