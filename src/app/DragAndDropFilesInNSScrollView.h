// The file list's scrolling view, which also takes files dropped on it from the file
// manager and announces them with the FilesAddedByDragAndDrop notification.
#pragma once

#include <QTableView>

namespace tonvale {

class FileListModel;

class DragAndDropFilesInNSScrollView : public QTableView {
    Q_OBJECT
public:
    // Built by the interface description only.
    explicit DragAndDropFilesInNSScrollView(QWidget *parent = nullptr);

    // Shows `model` with rows as high as its pictures and columns of fixed widths.
    void showFileList(FileListModel *model);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tonvale
