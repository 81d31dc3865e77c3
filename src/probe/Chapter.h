// One chapter of a probed file, as the sniffer's report lists it: where it starts
// and ends in the container's time, and its title.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tonvale {

class JSON;

struct Chapter {
    double start = 0;             // seconds, in the container's time
    double end = 0;               // seconds; not before start in a sound file, but reports may say otherwise
    std::optional<QString> title; // its title tag as written ("" when empty); nothing without one

    // The report's "chapters", in the report's order. A chapter whose start or end is
    // not a finite number is left out: nothing can be cut there.
    static QList<Chapter> listFromReport(const JSON &report);

    friend bool operator==(const Chapter &, const Chapter &) = default;
};

} // namespace tonvale
