// How long a run still takes, from the media still to convert and the speed measured
// over the jobs running (jobs side by side counted together), and that time rounded
// the way people say it. No clock inside: every moment is given by the caller, in
// seconds on any steady clock.
#pragma once

#include <QString>

#include <deque>
#include <optional>
#include <unordered_map>

namespace tonvale {

class TimeLeftEstimate {
public:
    // No estimate before this long after the first job started...
    static constexpr double quietSeconds = 3;
    // ...nor before this share of the run's media is through.
    static constexpr double quietShare = 0.05;

    // A job of the run, with the seconds of media it converts (0 when unknown: it
    // then counts for nothing). Jobs may become known while others run.
    void jobKnown(int position, double duration);
    // Every job of the run is known: only from then is there a total to go.
    void allJobsKnown();
    // The job has started; the first start is where the run's clock starts.
    void jobStarted(int position, double now);
    // The job has got this far, 0 to 1 (never taken back).
    void jobMoved(int position, double fraction, double now);
    // The job has ended: done (all of its media is through) or not (failed or
    // cancelled: what it had left is no longer to go, and nothing more was converted).
    void jobEnded(int position, bool done, double now);

    // Seconds left at `now`, or nothing while unknown: before every job is known,
    // before quietSeconds and quietShare have passed, or before anything moved.
    // Smoothed: it counts down between measurements and follows a new measurement
    // gradually, more slowly upwards than downwards, so one slow report cannot make it
    // jump. Meant to be asked a few times a second at most.
    std::optional<double> secondsLeft(double now);

private:
    struct Job {
        double duration = 0;
        double fraction = 0;
        bool ended = false;
    };
    struct Sample {
        double at;
        double through; // media seconds converted by then
    };

    void record(double now);
    double mediaThrough() const;
    double mediaToGo() const;
    double mediaTotal() const;
    // Media seconds converted per second over the recent samples; 0 when unknown.
    double speed() const;
    // The raw estimate followed by the shown one since it was last shown.
    double smooth(double raw, double now);

    std::unordered_map<int, Job> jobs_;
    bool allKnown_ = false;
    std::optional<double> startedAt_;
    std::deque<Sample> samples_;
    std::optional<double> shown_;
    double shownAt_ = 0;
};

// A time left as people say it: "about 40 seconds", "about 2 minutes", "about 1 hour
// 20 minutes". The numbers are the core's; the words are English, for the command
// line (the app puts its own, translated, on the numbers).
struct SpokenTime {
    enum class Unit { Seconds, Minutes, Hours };
    Unit unit = Unit::Seconds;
    int amount = 0;  // of unit
    int minutes = 0; // beside hours: 0, 10, ... 50

    // Rounded: below a minute to 5 s (to 10 s from 20 s on, at least 5 s), then to
    // whole minutes (at least 1), from an hour on to 10 minutes.
    static SpokenTime of(double seconds);

    // "about 2 minutes", or with `abbreviated` "about 2 min".
    QString english(bool abbreviated = false) const;

    bool operator==(const SpokenTime &) const = default;
};

} // namespace tonvale
