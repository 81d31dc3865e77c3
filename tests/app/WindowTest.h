// The main window as a user meets it again and again: its first size, the size and
// column widths kept between runs, whole texts in tooltips, a drop area that follows
// a light or dark palette, and an icon drawn at any scale.
#pragma once

#include "support/app/AppTestCase.h"

namespace tonvale {

class WindowTest : public test::AppTestCase {
    Q_OBJECT
public:
    // Each test starts the controller once it has prepared what the start reads.
    WindowTest() : AppTestCase(Launch::byTest) {}

private Q_SLOTS:
    void startsAtTheDefaultSizeWhenNothingIsRemembered();
    void sizeAndColumnWidthsAreRememberedAcrossRuns();
    void unreadableMemoryLeavesTheDefaults();
    void tooltipsCarryTheWholeTexts();
    void dropAreaDrawsWithThePalette_data();
    void dropAreaDrawsWithThePalette();
    void iconIsDrawnAtAnyScale();
    void rowPicturesAreDecodedForTheScreenScale();

private:
    // Launches the controller and waits until its window is on the screen.
    void startDelegate();
};

} // namespace tonvale
