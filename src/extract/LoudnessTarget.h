// Loudness normalisation's target and its one rule: a single linear gain that brings a
// measured track to the target, lowered where the target would push its true peak
// over the ceiling. Nothing is compressed.
#pragma once

#include "extract/LoudnessMeter.h"
#include "extract/OutputFormat.h"

#include <QString>

#include <optional>
#include <span>

namespace tonvale {

// The gain one track gets, and why it is what it is.
struct LoudnessGain {
    enum class Limit {
        Target,    // the track reaches the target
        Peak,      // lowered to keep the true peak at the ceiling: the track stays below the target
        Unmeasured // nothing loud enough to measure (silence): left as it is
    };
    double decibels = 0;
    Limit limit = Limit::Unmeasured;
    std::optional<double> reached{}; // the integrated loudness it gives, LUFS; nothing when unmeasured

    friend bool operator==(const LoudnessGain &, const LoudnessGain &) = default;
};

class LoudnessTarget {
public:
    LoudnessTarget() = delete;

    // The targets a user can give, in LUFS, both included.
    static constexpr double lowest = -31;
    static constexpr double highest = -5;
    // The true peak, in dBTP, every normalised output stays at or below once decoded.
    static constexpr double ceiling = -1;

    struct Named {
        const char *name;
        double lufs;
    };
    // ebu (-23, broadcast), podcast (-16) and streaming (-14).
    static std::span<const Named> names();

    // A target as the command line takes it: a number of LUFS from lowest to highest
    // ("-16", "-23.5"; the minus sign may be U+2212), or one of the names; nothing for
    // anything else.
    static std::optional<double> read(const QString &text);

    // The gain for a track measured as `measured`, written in `format` with `channels`
    // channels: min(target - I, ceiling - headroom - true peak), where the format's
    // headroom covers what its encoder adds to the peaks.
    static LoudnessGain gainFor(double target, const LoudnessMeter::Measurement &measured, const OutputFormat &format,
                                int channels);

    // "-22.7 LUFS" with the typographic minus sign, as messages show a level.
    static QString levelText(double lufs);
};

} // namespace tonvale
