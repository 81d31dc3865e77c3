// Reading a target, and the gain rule.
#include "extract/LoudnessTarget.h"

#include <algorithm>
#include <cmath>

namespace tonvale {

namespace {

constexpr LoudnessTarget::Named named[] = {
    {"ebu", -23},
    {"podcast", -16},
    {"streaming", -14},
};

constexpr char16_t minusSign = u'\u2212';

} // namespace

std::span<const LoudnessTarget::Named> LoudnessTarget::names()
{
    return named;
}

std::optional<double> LoudnessTarget::read(const QString &text)
{
    for (const Named &target : named) {
        if (text == QLatin1StringView(target.name))
            return target.lufs;
    }
    QString number = text;
    if (number.startsWith(QChar(minusSign)))
        number.replace(0, 1, QLatin1Char('-'));
    // Digits, one point and a leading sign only: no exponents, no "inf", no spaces.
    const bool plain = !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+';
    });
    bool ok = false;
    const double lufs = plain ? number.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(lufs) || lufs < lowest || lufs > highest)
        return std::nullopt;
    return lufs;
}

LoudnessGain LoudnessTarget::gainFor(double target, const LoudnessMeter::Measurement &measured,
                                     const OutputFormat &format, int channels)
{
    if (!measured.integrated)
        return {};
    const double toTarget = target - *measured.integrated;
    // A track of digital silence has no peak to keep down (minus infinity): the target decides.
    const double toCeiling = ceiling - format.headroomFor(channels) - measured.truePeak;
    const bool held = toCeiling < toTarget;
    const double gain = held ? toCeiling : toTarget;
    return {gain, held ? LoudnessGain::Limit::Peak : LoudnessGain::Limit::Target, *measured.integrated + gain};
}

QString LoudnessTarget::levelText(double lufs)
{
    const QString number = QString::number(std::abs(lufs), 'f', 1);
    // -0.04 rounds to "0.0", which takes no sign.
    const bool negative = lufs < 0 && number != QStringLiteral("0.0");
    return (negative ? QString(QChar(minusSign)) : QString()) + number + QStringLiteral(" LUFS");
}

} // namespace tonvale
