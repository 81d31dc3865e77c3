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

    // The frame the picture is drawn in, centred in the view.
    QRect pictureFrame() const;
    // Where the arrow is drawn, inside the frame.
    QRect arrowBox() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QFont titleFont() const;
};

} // namespace tonvale
