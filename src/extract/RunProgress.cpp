// Slice bookkeeping for the run's bar.
#include "extract/RunProgress.h"

#include <algorithm>
#include <cmath>

namespace tonvale {

RunProgress::RunProgress(int sliceCount)
    : filled_(std::size_t(std::max(sliceCount, 1)), 0.0), hasJob_(filled_.size(), false), passed_(filled_.size(), false)
{}

void RunProgress::jobHandedOver(int slice)
{
    if (slice < 0 || std::size_t(slice) >= filled_.size())
        return;
    hasJob_[std::size_t(slice)] = true;
    for (std::size_t i = 0; i < std::size_t(slice); ++i) {
        if (!hasJob_[i])
            passed_[i] = true;
    }
}

void RunProgress::noMoreJobs()
{
    for (std::size_t i = 0; i < filled_.size(); ++i) {
        if (!hasJob_[i])
            passed_[i] = true;
    }
}

void RunProgress::jobMoved(int slice, double fraction)
{
    if (slice < 0 || std::size_t(slice) >= filled_.size() || !std::isfinite(fraction))
        return;
    double &filled = filled_[std::size_t(slice)];
    filled = std::max(filled, std::clamp(fraction, 0.0, 1.0));
}

void RunProgress::jobEnded(int slice)
{
    jobMoved(slice, 1.0);
}

double RunProgress::value()
{
    // A passed slice counts once the run has reached it, that is once every slice
    // before it is full; counted earlier, jobs still queued in front of it would
    // show a bar ahead of the work.
    bool reached = true;
    double sum = 0;
    for (std::size_t i = 0; i < filled_.size(); ++i) {
        if (passed_[i] && reached)
            filled_[i] = 1.0;
        reached = reached && filled_[i] >= 1.0;
        sum += filled_[i];
    }
    // Written like the slice starts of one job after another, so that whole slices
    // give exactly the values they always gave.
    const double value = std::min((sum / double(filled_.size())) * 100.0, 100.0);
    shown_ = std::max(shown_, value);
    return shown_;
}

} // namespace tonvale
