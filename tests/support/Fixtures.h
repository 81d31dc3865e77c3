// Paths of the media fixtures the build generates with ffmpeg, for every test program.
#pragma once

#include <QString>

namespace tonvale::test {

// Absolute path of a generated fixture. There are two sets, whose names never overlap:
// the probe's media (tests/fixtures, in <build>/fixtures) and the extraction's codecs
// and look-alike inputs (tests/extract, in <build>/fixtures-extract). The name is
// looked up in the first, then the second; a name in neither gives its path in the first.
QString fixture(const QString &name);

} // namespace tonvale::test
