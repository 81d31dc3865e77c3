// Turns the converter's standard error, chunk by chunk, into progress-bar values
// (0 to 100 for the whole run) for one job of a run.
#pragma once

#include <QByteArray>

#include <optional>

namespace tonvale {

class ProgressTracker {
public:
    // The clock pattern of the converter's position; its "." is any character.
    static constexpr const char *progressPattern = "([0-9][0-9]):([0-9][0-9]):([0-9][0-9]).([0-9][0-9])";

    // Job `jobIndex` (0-based) of `jobCount` jobs, whose input lasts `duration` seconds.
    ProgressTracker(int jobIndex, int jobCount, double duration);

    // The bar value for one chunk of standard error, or nothing when the chunk moves
    // nothing: not valid UTF-8, no "time=" followed by a clock time, or a job whose
    // duration is 0, negative or not finite. The position read is the clock time
    // right after the last "time=" in the chunk (the converter also prints the
    // input's total duration, which must not be taken for the position). The value is
    // 100·i/n + (t/d·100)/n, held within the job's slice [100·i/n, 100·(i+1)/n].
    // Stateless: nothing is carried from one chunk to the next.
    std::optional<double> handleConverterOutput(const QByteArray &chunk) const;

    // How far the job is by the same reading, t/d held within 0 to 1; nothing when
    // handleConverterOutput would give nothing.
    std::optional<double> jobFraction(const QByteArray &chunk) const;

    // Where the job's slice starts: 100·i/n.
    double sliceStart() const;

private:
    // The position t in seconds read from the chunk, as described above.
    std::optional<double> position(const QByteArray &chunk) const;

    int jobIndex_;
    int jobCount_;
    double duration_;
};

} // namespace tonvale
