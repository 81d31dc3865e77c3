// The extract verb's progress line on stderr.
#include "cli/ProgressLine.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <unistd.h>

namespace tonvale {

ProgressLine::ProgressLine() : terminal_(::isatty(STDERR_FILENO) == 1) {}

void ProgressLine::show(double value)
{
    const int percent = int(std::floor(std::clamp(value, 0.0, 100.0)));
    if (percent == shown_)
        return;
    shown_ = percent;
    if (terminal_)
        std::cerr << "\rExtracting audio: " << percent << "%" << std::flush;
    else
        std::cerr << "Extracting audio: " << percent << "%\n" << std::flush;
}

void ProgressLine::close()
{
    if (terminal_ && shown_ >= 0) {
        std::cerr << '\n' << std::flush;
        shown_ = -1; // shown again on the next line
    }
}

} // namespace tonvale
