// The report's summary.
#include "extract/ExtractionReport.h"

namespace tonvale {

bool ExtractionReport::succeeded() const
{
    return !cancelled && !setupError && failedJobs.isEmpty();
}

} // namespace tonvale
