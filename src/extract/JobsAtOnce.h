// How many converters a run has going at once when the user leaves it automatic.
#pragma once

#include "extract/OutputFormat.h"

#include <QString>
#include <QStringList>

namespace tonvale {

class JobsAtOnce {
public:
    // Encoding is bound by the processor: one converter per core. Copying (the copy
    // and Matroska formats) is bound by reading: one per core too, but a single one
    // when an input or the output folder lies on a rotating disk, where reads side by
    // side make the head seek back and forth. (Virtual disks often claim to rotate,
    // which is why the rule is kept to copying.) `cores` below 1 counts as 1.
    static int automatic(const OutputFormat &format, const QStringList &inputPaths, const QString &outputFolder,
                         int cores, const QString &sysfsRoot = QStringLiteral("/sys"));

    // Whether the block device holding `path` (or, for a path not made yet, its
    // nearest existing folder) says it rotates; false when that cannot be told.
    static bool onRotatingDisk(const QString &path, const QString &sysfsRoot = QStringLiteral("/sys"));

    // Whether the block device major:minor says it rotates, read from
    // <sysfsRoot>/dev/block/<major>:<minor>/queue/rotational, or from the whole
    // disk's queue when the device is a partition; false when there is no answer.
    static bool deviceRotates(unsigned major, unsigned minor, const QString &sysfsRoot);
};

} // namespace tonvale
