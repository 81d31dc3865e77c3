// Why a job failed, or why a run could not start, as a type with the names it concerns.
// The sentence comes from FailureSentence's table: the command line says it in English
// (text()), the desktop application translates it (FailureText).
#pragma once

#include "tools/FailureSentence.h"

#include <QString>

namespace tonvale {

struct ExtractionFailure {
    // The kinds and their sentences are one table in the tools, where a tool run's
    // failures are worded too.
    using Kind = FailureKind;

    Kind kind = Kind::ExitStatus;
    QString subject{};
    QString detail{};
    qint64 number = 0;

    // The sentence in English, as the command line prints it.
    QString text() const;

    bool operator==(const ExtractionFailure &) const = default;
};

} // namespace tonvale
