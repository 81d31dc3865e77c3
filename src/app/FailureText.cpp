// Extraction failures translated from the one table of failure sentences.
#include "app/FailureText.h"

#include "tools/FailureSentence.h"
#include "tools/FileName.h"

#include <QCoreApplication>

namespace tonvale {

QString FailureText::of(const ExtractionFailure &failure)
{
    return FailureSentence::make(
        failure.kind, FileName::forDisplay(failure.subject), FileName::forDisplay(failure.detail), failure.number,
        [](const char *source) { return QCoreApplication::translate(FailureSentence::context, source); });
}

} // namespace tonvale
