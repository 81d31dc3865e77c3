// The main window by keyboard alone, with rows listed: Tab walks every control in
// reading order and leaves the lists, and the mode and naming controls answer their
// mnemonics.
#pragma once

#include "support/app/AppTestCase.h"

namespace tonvale {

class KeyboardTest : public test::AppTestCase {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void tabWalksEveryControlInReadingOrder();
    void controlTabLeavesTheListsToo();
    void mnemonicsSetTheModeAndTheNaming();
};

} // namespace tonvale
