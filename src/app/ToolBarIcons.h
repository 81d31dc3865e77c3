// The toolbar's icons: the desktop's icon theme where it has them, else the pictures
// Tonvale ships among its resources, so no theme leaves the toolbar bare.
#pragma once

class QAction;

namespace tonvale {

class ToolBarIcons {
public:
    ToolBarIcons() = delete;

    // document-open, list-remove, document-save and help-contents, in that order.
    static void give(QAction *open, QAction *remove, QAction *save, QAction *help);
};

} // namespace tonvale
