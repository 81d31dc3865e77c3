// The main window's geometry and the list's header state in Settings.
#include "app/WindowMemory.h"

#include "app/Settings.h"

#include <QEvent>
#include <QHeaderView>
#include <QWidget>

namespace tonvale {

WindowMemory::WindowMemory(QWidget *window, QHeaderView *columns, QObject *parent)
    : QObject(parent), window_(window), columns_(columns)
{
    restore();
    window_->installEventFilter(this);
}

void WindowMemory::save() const
{
    Settings::mainWindowGeometry.write(window_->saveGeometry());
    Settings::fileListColumns.write(columns_->saveState());
}

void WindowMemory::restore()
{
    // A value that does not read back (another version, a damaged file) leaves the
    // defaults in place; both calls refuse it without changing anything.
    window_->restoreGeometry(Settings::mainWindowGeometry.read());
    columns_->restoreState(Settings::fileListColumns.read());
}

bool WindowMemory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close)
        save();
    return QObject::eventFilter(watched, event);
}

} // namespace tonvale
