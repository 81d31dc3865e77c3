// The extract verb's progress line on stderr.
#include "cli/ProgressLine.h"

#include "extract/TimeLeft.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <unistd.h>

namespace tonvale {

namespace {

// Clamps before flooring, so a value such as 99.7 shows as 99 and 100 appears only once the bar is
// full; a value below zero shows as 0.
int wholePercent(double value)
{
    return int(std::floor(std::clamp(value, 0.0, 100.0)));
}

} // namespace

// Whether stderr is a terminal is decided once, here, and chooses between rewriting one line in
// place and writing a line per change.
ProgressLine::ProgressLine() : terminal_(::isatty(STDERR_FILENO) == 1) {}

QString ProgressLine::text(const Reading &reading)
{
    QString line = QStringLiteral("Extracting audio: %1%, %2/%3 files")
                       .arg(wholePercent(reading.value))
                       .arg(reading.filesDone)
                       .arg(reading.files);
    if (reading.secondsLeft)
        line += QStringLiteral(", %1 left").arg(SpokenTime::of(*reading.secondsLeft).english(true));
    return line;
}

void ProgressLine::show(const Reading &reading)
{
    const int percent = wholePercent(reading.value);
    if (!terminal_) {
        // Off a terminal, only the whole percent and the two file counts decide whether a line is
        // written; a change in time left alone writes nothing.
        if (percent == shownPercent_ && reading.filesDone == shownFilesDone_ && reading.files == shownFiles_)
            return;
        shownPercent_ = percent;
        shownFilesDone_ = reading.filesDone;
        shownFiles_ = reading.files;
        std::cerr << text(reading).toStdString() << '\n' << std::flush;
        return;
    }
    const QString line = text(reading);
    // On a terminal the whole text is compared, so a new time left alone rewrites the line.
    if (open_ && line == shownText_)
        return;
    // Spaces wipe what a longer line before left on the terminal.
    const qsizetype wipe = open_ ? std::max<qsizetype>(shownText_.size() - line.size(), 0) : 0;
    std::cerr << '\r' << line.toStdString() << std::string(std::size_t(wipe), ' ') << std::flush;
    shownText_ = line;
    open_ = true;
}

void ProgressLine::close()
{
    if (terminal_ && open_) {
        std::cerr << '\n' << std::flush;
        open_ = false; // shown again on the next line
    }
}

} // namespace tonvale
