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

    // The two lines of text, in the interface's language.
    static QString titleText();
    static QString hintText();

    // The frame the picture is drawn in, centred in the view.
    QRect pictureFrame() const;
    // Where the arrow is drawn, inside the frame.
    QRect arrowBox() const;
    // Where each line of text is drawn (the title above the frame's middle, the hint
    // below it), and the title's larger font.
    QRect titleArea() const;
    QRect hintArea() const;
    QFont titleFont() const;

    // Once the list has rows the area slims to a strip of one line, giving the rows
    // the room; without rows it is the full card again.
    void setSlim(bool slim);
    bool isSlim() const { return slim_; }
    // The height of the strip: one line of text and its margins.
    int slimHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void paintStrip(QPainter &painter, const QRect &frame);

    bool slim_ = false;
    int fullMinimum_ = -1;
    int fullMaximum_ = -1;
};

} // namespace tonvale
