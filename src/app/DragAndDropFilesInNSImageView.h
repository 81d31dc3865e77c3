// The picture at the top of the main window that says where to drop files, and takes
// them: dropped files are announced with the FilesAddedByDragAndDrop notification.
#pragma once

#include <QLabel>

namespace tonvale {

class DragAndDropFilesInNSImageView : public QLabel {
    Q_OBJECT
public:
    // Built by the interface description only.
    explicit DragAndDropFilesInNSImageView(QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace tonvale
