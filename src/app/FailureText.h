// Extraction failures in the interface's language, with names shown for people: the
// sentences of FailureSentence's table, translated.
#pragma once

#include "extract/ExtractionFailure.h"

#include <QString>

namespace tonvale {

class FailureText {
public:
    FailureText() = delete;

    // The sentence for `failure`; in English the same as ExtractionFailure::text().
    static QString of(const ExtractionFailure &failure);
};

} // namespace tonvale
