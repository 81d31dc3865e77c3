// Opening files from outside the window: the program's arguments, its usage, the files
// of a first launch and the handover of a second launch's files to the running window.
#pragma once

#include "support/app/AppTestCase.h"

namespace tonvale {

class LaunchTest : public test::AppTestCase {
    Q_OBJECT
public:
    LaunchTest() : AppTestCase(Launch::byTest) {}

private Q_SLOTS:
    void argumentsBecomeFileLocations_data();
    void argumentsBecomeFileLocations();
    void helpAndBadOptionsPrintUsage();
    void firstLaunchTakesInTheFilesGiven();
    void secondLaunchHandsItsFilesToTheRunningWindow();
};

} // namespace tonvale
