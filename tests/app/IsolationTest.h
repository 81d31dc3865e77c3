// Where the tests and the programs they start keep their settings and scratch files:
// inside the run's test root, never in the user's home or the shared /tmp.
#pragma once

#include <QObject>

namespace tonvale {

class IsolationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writableLocationsAreInsideTheTestRoot_data();
    void writableLocationsAreInsideTheTestRoot();
    void startedProgramsGetTheTestRootToo();
};

} // namespace tonvale
