// How the main window gives its room: a drop strip once there are rows, rows with
// smaller pictures, track columns that fit, selection colours that follow the focus,
// and toolbar icons with their texts.
#pragma once

#include "support/app/AppTestCase.h"

namespace tonvale {

class LayoutTest : public test::AppTestCase {
    Q_OBJECT

private Q_SLOTS:
    void dropAreaSlimsOnceTheListHasRows();
    void rowsAndTrackColumnsTakeLittleRoom();
    void onlyTheFocusedPaneShowsTheAccentColour();
    void toolbarActionsHaveIconsWithTheirTexts();
};

} // namespace tonvale
