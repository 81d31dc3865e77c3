// The one bar of a run whose jobs may run side by side: each file owns an equal slice,
// filled by its own job's position; a slice that gets no job is passed once a later
// slice has a job or no more jobs can come, and counts as full once the slices before
// it are.
#pragma once

#include <vector>

namespace tonvale {

class RunProgress {
public:
    explicit RunProgress(int sliceCount);

    // A job was handed over for `slice`: earlier slices without a job are passed.
    void jobHandedOver(int slice);
    // No more jobs come: every slice without a job is passed.
    void noMoreJobs();
    // The job of `slice` has got this far, 0 to 1 (held there; never moves back).
    void jobMoved(int slice, double fraction);
    // The job of `slice` has ended, whatever its outcome.
    void jobEnded(int slice);

    // The bar, 0 to 100: the filled share of all slices, never lower than a value
    // returned before. When every slice before k is full and nothing else has moved
    // it is exactly 100·k/n, where the job of slice k starts.
    double value();

private:
    std::vector<double> filled_; // per slice, 0 to 1
    std::vector<bool> hasJob_;
    std::vector<bool> passed_;
    double shown_ = 0;
};

} // namespace tonvale
