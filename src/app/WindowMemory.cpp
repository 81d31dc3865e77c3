// The main window's geometry and the list's header state in QSettings.
#include "app/WindowMemory.h"

#include <QEvent>
#include <QHeaderView>
#include <QSettings>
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
    QSettings settings;
    settings.setValue(geometryKey, window_->saveGeometry());
    settings.setValue(columnsKey, columns_->saveState());
}

void WindowMemory::restore()
{
    const QSettings settings;
    // A value that does not read back (another version, a damaged file) leaves the
    // defaults in place; both calls refuse it without changing anything.
    window_->restoreGeometry(settings.value(geometryKey).toByteArray());
    columns_->restoreState(settings.value(columnsKey).toByteArray());
}

bool WindowMemory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close)
        save();
    return QObject::eventFilter(watched, event);
}

} // namespace tonvale
