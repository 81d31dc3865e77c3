// Drop handling of the drop picture; it behaves exactly like the list's view.
#include "app/DragAndDropFilesInNSImageView.h"

#include "app/DroppedPaths.h"

#include <QDragEnterEvent>

namespace tonvale {

DragAndDropFilesInNSImageView::DragAndDropFilesInNSImageView(QWidget *parent)
    : QLabel(parent)
{
    setAcceptDrops(true);
}

void DragAndDropFilesInNSImageView::dragEnterEvent(QDragEnterEvent *event)
{
    DroppedPaths::offerCopy(event);
}

void DragAndDropFilesInNSImageView::dragMoveEvent(QDragMoveEvent *event)
{
    DroppedPaths::offerCopy(event);
}

void DragAndDropFilesInNSImageView::dropEvent(QDropEvent *event)
{
    DroppedPaths::takeDrop(event);
}

} // namespace tonvale
