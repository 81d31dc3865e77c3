// The termination handlers inside this process: a signal ends the loop, one handled
// before any loop is remembered, and the earlier handlers come back afterwards.
#pragma once

#include <QObject>

namespace tonvale {

class TerminationSignalsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalEndsTheLoop_data();
    void signalEndsTheLoop();
    void signalBeforeTheLoopIsRemembered();
    void earlierHandlersComeBack();
};

} // namespace tonvale
