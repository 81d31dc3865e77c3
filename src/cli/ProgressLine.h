// The extract verb's progress on stderr: one line rewritten in place on a terminal,
// one line per whole percent otherwise (a log should not get a line per converter report).
#pragma once

namespace tonvale {

class ProgressLine {
public:
    ProgressLine();

    // Shows the run's progress (0 to 100) when its whole percent changed.
    void show(double value);

    // Ends the rewritten line so that a message starts on a line of its own.
    void close();

private:
    bool terminal_;
    int shown_ = -1;
};

} // namespace tonvale
