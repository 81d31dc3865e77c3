// The extract verb's progress on stderr for people: "Extracting audio: 42%, 3/12
// files, about 2 min left", one line rewritten in place on a terminal, and otherwise a
// line each time the whole percent or the count of files changes (a log should not get
// a line per converter report).
#pragma once

#include <QString>

#include <optional>

namespace tonvale {

class ProgressLine {
public:
    struct Reading {
        double value = 0;  // the run's bar, 0 to 100
        int filesDone = 0; // jobs ended, whatever their outcome
        int files = 0;     // jobs the run has, as far as known
        std::optional<double> secondsLeft;
    };

    ProgressLine();

    void show(const Reading &reading);

    // Ends the rewritten line so that a message starts on a line of its own.
    void close();

    // The line's text for a reading.
    static QString text(const Reading &reading);

private:
    bool terminal_;
    bool open_ = false; // a line is on the terminal, not yet ended
    QString shownText_; // on a terminal: what the line says
    int shownPercent_ = -1;
    int shownFilesDone_ = -1;
    int shownFiles_ = -1;
};

} // namespace tonvale
