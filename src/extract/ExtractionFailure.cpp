// The English sentence of an extraction failure, from the one table of failure sentences.
#include "extract/ExtractionFailure.h"

namespace tonvale {

QString ExtractionFailure::text() const
{
    return FailureSentence::make(kind, subject, detail, number);
}

} // namespace tonvale
