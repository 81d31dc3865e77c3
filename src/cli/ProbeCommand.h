// `tonvale-cli probe FILE...`: one line of compact JSON per FILE, in the order given,
// with the probe's properties, the intake decision and the file row.
#pragma once

#include <QString>
#include <QStringList>

namespace tonvale {

class ProbeCommand {
public:
    // Exit codes: 0 every file was probed (whatever was refused), 1 the sniffer could
    // not be run or, with -r, a folder could not be read, 2 usage error.
    static int run(const QStringList &arguments);

    // The verb's usage, for the general help and for its own --help.
    static QString usage();
};

} // namespace tonvale
