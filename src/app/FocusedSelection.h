// Selection colours that follow the focus: of the window's item views only the one
// with the focus shows its selection in the accent colour; the others show it in the
// palette's colour for an inactive selection (or a muted one where the style gives
// the same), so that the pane the keys act on stands out.
#pragma once

class QAbstractItemView;

namespace tonvale {

class FocusedSelection {
public:
    FocusedSelection() = delete;

    // Makes `view` show its selection that way from now on.
    static void follow(QAbstractItemView *view);
};

} // namespace tonvale
