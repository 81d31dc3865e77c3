// Extraction failures in the interface's language, with names shown for people.
#pragma once

#include "extract/ExtractionFailure.h"

#include <QCoreApplication>
#include <QString>

namespace tonvale {

class FailureText {
    Q_DECLARE_TR_FUNCTIONS(FailureText)

public:
    FailureText() = delete;

    // The sentence for `failure`; in English the same as ExtractionFailure::text().
    static QString of(const ExtractionFailure &failure);
};

} // namespace tonvale
