// The file list's view: its rows and columns, and drop handling.
#include "app/DragAndDropFilesInNSScrollView.h"

#include "app/DroppedPaths.h"
#include "app/FileListModel.h"
#include "app/FocusKeys.h"

#include <QDragEnterEvent>
#include <QHeaderView>

namespace tonvale {

DragAndDropFilesInNSScrollView::DragAndDropFilesInNSScrollView(QWidget *parent) : QTableView(parent)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    // Tab leaves the list for the controls below it.
    setTabKeyNavigation(false);
}

void DragAndDropFilesInNSScrollView::showFileList(FileListModel *model)
{
    setModel(model);
    setIconSize(QSize(FileListModel::pictureWidth, FileListModel::pictureHeight));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(FileListModel::pictureHeight + 6);
    // Fixed widths: fitting columns to their contents would measure every row again
    // at each append, which a long intake feels as stalls of the window.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(FileListModel::audioColumn, QHeaderView::Stretch);
    setColumnWidth(FileListModel::pictureColumn, FileListModel::pictureWidth + 8);
    setColumnWidth(FileListModel::fileNameColumn, 240);
    setColumnWidth(FileListModel::sizeColumn, 90);
    setColumnWidth(FileListModel::durationColumn, 100);
    setColumnWidth(FileListModel::statusColumn, 130);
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

void DragAndDropFilesInNSScrollView::keyPressEvent(QKeyEvent *event)
{
    if (const std::optional<bool> next = FocusKeys::controlTabDirection(event)) {
        focusNextPrevChild(*next);
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace tonvale
