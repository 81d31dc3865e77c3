// Drop handling of the file list's view.
#include "app/DragAndDropFilesInNSScrollView.h"

#include "app/DroppedPaths.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace tonvale {

DragAndDropFilesInNSScrollView::DragAndDropFilesInNSScrollView(QWidget *parent)
    : QTableView(parent)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
}

// Every drag is offered the copy operation; the item view's own logic would refuse
// drops the model does not know, which files from outside always are.
void DragAndDropFilesInNSScrollView::dragEnterEvent(QDragEnterEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DragAndDropFilesInNSScrollView::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DragAndDropFilesInNSScrollView::dropEvent(QDropEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // A drop without locations (plain text, say) leaves the list alone.
    if (DroppedPaths::carriesLocations(event->mimeData()))
        DroppedPaths::post(DroppedPaths::collect(event->mimeData()));
}

} // namespace tonvale
