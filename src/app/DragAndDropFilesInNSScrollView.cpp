// Drop handling of the file list's view.
#include "app/DragAndDropFilesInNSScrollView.h"

#include "app/DroppedPaths.h"

#include <QDragEnterEvent>

namespace tonvale {

DragAndDropFilesInNSScrollView::DragAndDropFilesInNSScrollView(QWidget *parent) : QTableView(parent)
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
    DroppedPaths::offerCopy(event);
}

void DragAndDropFilesInNSScrollView::dragMoveEvent(QDragMoveEvent *event)
{
    DroppedPaths::offerCopy(event);
}

void DragAndDropFilesInNSScrollView::dropEvent(QDropEvent *event)
{
    DroppedPaths::takeDrop(event);
}

} // namespace tonvale
