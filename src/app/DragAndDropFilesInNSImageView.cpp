// Drop handling of the drop picture; it behaves exactly like the list's view. The
// picture is drawn from the palette, so it follows a light or dark desktop, and as
// vector shapes and text, so it stays sharp at any screen scale and in any language.
#include "app/DragAndDropFilesInNSImageView.h"

#include "app/DroppedPaths.h"

#include <QDragEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace tonvale {

namespace {

constexpr int framePen = 2;
constexpr int arrowSide = 44;
constexpr int padding = 20;
constexpr int smallestFrameWidth = 420;

} // namespace

QString DragAndDropFilesInNSImageView::titleText()
{
    return tr("Drop video or audio files here");
}

QString DragAndDropFilesInNSImageView::hintText()
{
    return tr("or on the list below, or choose Open (Ctrl+O)");
}

DragAndDropFilesInNSImageView::DragAndDropFilesInNSImageView(QWidget *parent) : QLabel(parent)
{
    setAcceptDrops(true);
}

QFont DragAndDropFilesInNSImageView::titleFont() const
{
    QFont bigger = font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.4);
    return bigger;
}

QRect DragAndDropFilesInNSImageView::pictureFrame() const
{
    const int textWidth = std::max(QFontMetrics(titleFont()).horizontalAdvance(titleText()),
                                   fontMetrics().horizontalAdvance(hintText()));
    // Two pixels to spare, so that rounding never cuts a text that fits.
    const int wanted = std::max(smallestFrameWidth, padding + arrowSide + padding + textWidth + 2 + padding);
    const QRect room = rect().adjusted(framePen, framePen, -framePen, -framePen);
    QRect frame(0, 0, std::min(wanted, room.width()), room.height());
    frame.moveCenter(room.center());
    return frame;
}

QRect DragAndDropFilesInNSImageView::arrowBox() const
{
    const QRect frame = pictureFrame();
    QRect box(0, 0, arrowSide, std::min(arrowSide, frame.height() - 2 * framePen));
    box.moveCenter(QPoint(frame.left() + padding + arrowSide / 2, frame.center().y()));
    return box;
}

QRect DragAndDropFilesInNSImageView::titleArea() const
{
    const QRect frame = pictureFrame();
    const int left = arrowBox().right() + 1 + padding;
    // Ends above the middle, descenders included.
    return QRect(left, frame.top(), frame.left() + frame.width() - padding - left, frame.center().y() - frame.top());
}

QRect DragAndDropFilesInNSImageView::hintArea() const
{
    const QRect frame = pictureFrame();
    const QRect title = titleArea();
    return QRect(title.left(), frame.center().y() + 3, title.width(), frame.bottom() - frame.center().y() - 3);
}

void DragAndDropFilesInNSImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colours = palette();
    const QRect frame = pictureFrame();
    if (slim_) {
        paintStrip(painter, frame);
        return;
    }

    // A dashed card in the colours of an input field: the place where things go.
    painter.setPen(QPen(colours.color(QPalette::Mid), framePen, Qt::DashLine));
    painter.setBrush(colours.color(QPalette::Base));
    painter.drawRoundedRect(QRectF(frame), 10, 10);

    // A downward arrow onto a tray, in the accent colour.
    const QRectF box = arrowBox();
    const QColor accent = colours.color(QPalette::Highlight);
    QPainterPath arrow;
    arrow.moveTo(box.center().x(), box.top() + 4);
    arrow.lineTo(box.center().x(), box.bottom() - 16);
    arrow.moveTo(box.center().x() - 10, box.bottom() - 26);
    arrow.lineTo(box.center().x(), box.bottom() - 16);
    arrow.lineTo(box.center().x() + 10, box.bottom() - 26);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(accent, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(arrow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(box.left() + 6, box.bottom() - 7, box.width() - 12, 5), 2.5, 2.5);

    // The two lines of text, the first larger, in the text colours of that field.
    painter.setFont(titleFont());
    painter.setPen(colours.color(QPalette::Text));
    const QRect title = titleArea();
    painter.drawText(title, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(titleText(), Qt::ElideRight, title.width()));
    painter.setFont(font());
    painter.setPen(colours.color(QPalette::PlaceholderText));
    const QRect hint = hintArea();
    painter.drawText(hint, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(hintText(), Qt::ElideRight, hint.width()));
}

void DragAndDropFilesInNSImageView::paintStrip(QPainter &painter, const QRect &frame)
{
    const QPalette &colours = palette();
    painter.setPen(QPen(colours.color(QPalette::Mid), framePen, Qt::DashLine));
    painter.setBrush(colours.color(QPalette::Base));
    painter.drawRoundedRect(QRectF(frame), 6, 6);
    painter.setPen(colours.color(QPalette::Text));
    const QRect line = frame.adjusted(padding, 0, -padding, 0);
    painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(titleText(), Qt::ElideRight, line.width()));
}

int DragAndDropFilesInNSImageView::slimHeight() const
{
    return fontMetrics().height() + 16;
}

void DragAndDropFilesInNSImageView::setSlim(bool slim)
{
    if (slim == slim_)
        return;
    if (fullMinimum_ < 0) {
        fullMinimum_ = minimumHeight();
        fullMaximum_ = maximumHeight();
    }
    slim_ = slim;
    setMinimumHeight(slim ? slimHeight() : fullMinimum_);
    setMaximumHeight(slim ? slimHeight() : fullMaximum_);
    update();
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
