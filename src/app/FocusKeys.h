// Tab and Shift+Tab leave a list for the next control, and so do Ctrl+Tab and
// Ctrl+Shift+Tab, which Qt gives a list as plain keys; a keyboard user is never held
// in a list. The views turn off moving from cell to cell by Tab and ask this first.
#pragma once

#include <QKeyEvent>

#include <optional>

namespace tonvale::FocusKeys {

// True for Ctrl+Tab (on to the next control), false for Ctrl+Shift+Tab (back to the
// one before), nothing for any other key.
inline std::optional<bool> controlTabDirection(const QKeyEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return std::nullopt;
    if (event->key() == Qt::Key_Tab)
        return !(event->modifiers() & Qt::ShiftModifier);
    if (event->key() == Qt::Key_Backtab)
        return false;
    return std::nullopt;
}

} // namespace tonvale::FocusKeys
