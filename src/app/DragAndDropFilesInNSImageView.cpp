// Drop handling of the drop picture; it behaves exactly like the list's view.
#include "app/DragAndDropFilesInNSImageView.h"

#include "app/DroppedPaths.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace tonvale {

DragAndDropFilesInNSImageView::DragAndDropFilesInNSImageView(QWidget *parent)
    : QLabel(parent)
{
    setAcceptDrops(true);
}

void DragAndDropFilesInNSImageView::dragEnterEvent(QDragEnterEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DragAndDropFilesInNSImageView::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DragAndDropFilesInNSImageView::dropEvent(QDropEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (DroppedPaths::carriesLocations(event->mimeData()))
        DroppedPaths::post(DroppedPaths::collect(event->mimeData()));
}

} // namespace tonvale
