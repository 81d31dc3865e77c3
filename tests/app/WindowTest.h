// The main window as a user meets it again and again: its first size, the size and
// column widths kept between runs, whole texts in tooltips, a drop area that follows
// a light or dark palette, and an icon drawn at any scale.
#pragma once

#include "app/AppDelegate.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace tonvale {

class WindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void startsAtTheDefaultSizeWhenNothingIsRemembered();
    void sizeAndColumnWidthsAreRememberedAcrossRuns();
    void unreadableMemoryLeavesTheDefaults();
    void tooltipsCarryTheWholeTexts();
    void dropAreaDrawsWithThePalette_data();
    void dropAreaDrawsWithThePalette();
    void iconIsDrawnAtAnyScale();
    void rowPicturesAreDecodedForTheScreenScale();

private:
    void startDelegate();

    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<QTemporaryDir> scratch_;
};

} // namespace tonvale
