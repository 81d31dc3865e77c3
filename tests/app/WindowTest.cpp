// The main window's size, memory, tooltips, palette and icon, on real widgets.
#include "WindowTest.h"

#include "app/DragAndDropFilesInNSImageView.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/FileListModel.h"
#include "app/Settings.h"
#include "app/SnapshotCache.h"
#include "support/app/AppTestSupport.h"

#include <QBuffer>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QTest>

#include <cstdlib>
#include <optional>

namespace tonvale {

using namespace tonvale::test;

namespace {

QList<int> columnWidths(const AppDelegate &delegate)
{
    QList<int> widths;
    const QHeaderView *header = delegate.fileListView()->horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        widths.append(header->sectionSize(column));
    return widths;
}

// How many pixels of `image` in `area` have exactly `colour`.
int pixelsOf(const QImage &image, const QRect &area, const QColor &colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    return count;
}

// How far `pixel` lies on the way from `from` to `to`, when it is a blend of the two
// (as the smoothed edges of text are); nothing when it is some other colour.
std::optional<double> blendOf(const QColor &pixel, const QColor &from, const QColor &to)
{
    const int p[] = {pixel.red(), pixel.green(), pixel.blue()};
    const int f[] = {from.red(), from.green(), from.blue()};
    const int t[] = {to.red(), to.green(), to.blue()};
    double along = 0;
    int channels = 0;
    for (int c = 0; c < 3; ++c) {
        if (std::abs(t[c] - f[c]) >= 24) {
            along += double(p[c] - f[c]) / double(t[c] - f[c]);
            ++channels;
        }
    }
    along /= channels;
    if (along < -0.05 || along > 1.05)
        return std::nullopt;
    for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - (f[c] + along * (t[c] - f[c]))) > 8)
            return std::nullopt;
    }
    return along;
}

enum class Ink { nothingDrawn, otherColours, drawnInOneColour };

// Whether text in `ink` on `paper` fills `area`: every pixel a blend of the two, and
// a good number of them close to the ink.
Ink inkOf(const QImage &image, const QRect &area, const QColor &paper, const QColor &ink)
{
    int solid = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const std::optional<double> along = blendOf(image.pixelColor(x, y), paper, ink);
            if (!along)
                return Ink::otherColours;
            solid += *along > 0.7 ? 1 : 0;
        }
    }
    return solid >= 20 ? Ink::drawnInOneColour : Ink::nothingDrawn;
}

} // namespace

void WindowTest::startDelegate()
{
    launch();
    QVERIFY(QTest::qWaitForWindowExposed(delegate_->window()));
}

void WindowTest::startsAtTheDefaultSizeWhenNothingIsRemembered()
{
    startDelegate();
    QCOMPARE(delegate_->window()->size(), QSize(1000, 650));
}

void WindowTest::sizeAndColumnWidthsAreRememberedAcrossRuns()
{
    startDelegate();
    const QList<int> defaults = columnWidths(*delegate_);
    // Within the offscreen screen (800×600): a restored window is kept inside its screen.
    delegate_->window()->resize(760, 540);
    DragAndDropFilesInNSScrollView *view = delegate_->fileListView();
    view->setColumnWidth(FileListModel::fileNameColumn, 333);
    view->setColumnWidth(FileListModel::sizeColumn, 71);
    view->setColumnWidth(FileListModel::durationColumn, 129);
    QTRY_COMPARE_WITH_TIMEOUT(delegate_->window()->size(), QSize(760, 540), eventWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(columnWidths(*delegate_).value(FileListModel::sizeColumn), 71, eventWaitMs);
    const QList<int> chosen = columnWidths(*delegate_);
    QVERIFY(chosen != defaults);
    QVERIFY(delegate_->window()->close());
    delegate_.reset();

    startDelegate();
    QCOMPARE(delegate_->window()->size(), QSize(760, 540));
    // The stretched audio column takes its width once the list has been laid out.
    QTRY_COMPARE_WITH_TIMEOUT(columnWidths(*delegate_), chosen, eventWaitMs);
}

void WindowTest::unreadableMemoryLeavesTheDefaults()
{
    startDelegate();
    const QList<int> defaults = columnWidths(*delegate_);
    delegate_.reset();

    Settings::mainWindowGeometry.write(QByteArray("not a geometry"));
    Settings::fileListColumns.write(QByteArray(64, '\x7f'));
    startDelegate();
    QCOMPARE(delegate_->window()->size(), QSize(1000, 650));
    QCOMPARE(columnWidths(*delegate_), defaults);
}

void WindowTest::tooltipsCarryTheWholeTexts()
{
    startDelegate();
    const QString longName = QStringLiteral("A rather long recording of the evening concert in the old town hall, "
                                            "second half with the encores.mkv");
    const QStringList paths{copyFixture(*scratch_, QStringLiteral("mkv-h264-aac-ac3-subs.mkv"), longName),
                            fixture(QStringLiteral("video-no-audio.mp4"))};
    QCOMPARE(intake(paths), QStringList());
    FileListModel *model = delegate_->fileListArrayController();
    QCOMPARE(model->rowCount(), 2);
    // The file name column is narrower than the long name: the tooltip has all of it.
    QVERIFY(delegate_->fileListView()->columnWidth(FileListModel::fileNameColumn)
            < delegate_->fileListView()->fontMetrics().horizontalAdvance(longName));

    model->chooseAudioTrack(0, 1, false);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex name = model->index(row, FileListModel::fileNameColumn);
        const QModelIndex audio = model->index(row, FileListModel::audioColumn);
        QCOMPARE(name.data(Qt::ToolTipRole).toString(), paths[row]);
        QCOMPARE(audio.data(Qt::ToolTipRole).toString(), model->row(row).displayString);
        QCOMPARE(audio.data(Qt::ToolTipRole), audio.data(Qt::DisplayRole));
    }
    QCOMPARE(model->index(0, FileListModel::audioColumn).data(Qt::ToolTipRole).toString(),
             QStringLiteral("1 of 2 - aac(stereo)"));
    QCOMPARE(model->index(1, FileListModel::audioColumn).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Audio not present"));
}

void WindowTest::dropAreaDrawsWithThePalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xef, 0xf0, 0xf1));
    light.setColor(QPalette::Base, QColor(0xff, 0xff, 0xff));
    light.setColor(QPalette::Mid, QColor(0x9a, 0xa4, 0xae));
    light.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    light.setColor(QPalette::Text, QColor(0x23, 0x26, 0x29));
    light.setColor(QPalette::PlaceholderText, QColor(0x70, 0x78, 0x80));
    QTest::newRow("light") << light;

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x22, 0x26));
    dark.setColor(QPalette::Base, QColor(0x14, 0x16, 0x19));
    dark.setColor(QPalette::Mid, QColor(0x5a, 0x60, 0x68));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa8, 0xb0));
    QTest::newRow("dark") << dark;
}

void WindowTest::dropAreaDrawsWithThePalette()
{
    QFETCH(QPalette, palette);
    startDelegate();
    DragAndDropFilesInNSImageView *area = delegate_->dropImageView();
    area->setPalette(palette);
    const QImage image = area->grab().toImage();
    QCOMPARE(image.devicePixelRatio(), 1.0);
    const QRect frame = area->pictureFrame();
    const QRect arrow = area->arrowBox();
    QVERIFY(frame.width() > 2 * arrow.width());

    // The card's inside beyond the texts, the arrow's shaft and its tray.
    QCOMPARE(image.pixelColor(frame.right() - 8, frame.center().y()), palette.color(QPalette::Base));
    QCOMPARE(image.pixelColor(arrow.center().x(), arrow.top() + 14), palette.color(QPalette::Highlight));
    QCOMPARE(image.pixelColor(arrow.center().x(), arrow.bottom() - 5), palette.color(QPalette::Highlight));
    // The dashed edge: dashes in the Mid colour with the card showing between them.
    const QRect topEdge(frame.left() + 20, frame.top(), frame.width() - 40, 1);
    const int dashed = pixelsOf(image, topEdge, palette.color(QPalette::Mid));
    QVERIFY2(dashed > topEdge.width() / 4, qPrintable(QString::number(dashed)));
    QVERIFY(pixelsOf(image, topEdge, palette.color(QPalette::Base)) > 0);
    // Both lines of text, each in its own colour on the card, right of the arrow.
    const int middle = frame.center().y();
    const QRect upperHalf(arrow.right() + 1, frame.top() + 3, frame.right() - arrow.right() - 4,
                          middle - frame.top() - 3);
    const QRect lowerHalf(upperHalf.left(), middle + 1, upperHalf.width(), frame.bottom() - 3 - middle);
    QCOMPARE(inkOf(image, upperHalf, palette.color(QPalette::Base), palette.color(QPalette::Text)),
             Ink::drawnInOneColour);
    QCOMPARE(inkOf(image, lowerHalf, palette.color(QPalette::Base), palette.color(QPalette::PlaceholderText)),
             Ink::drawnInOneColour);
}

void WindowTest::iconIsDrawnAtAnyScale()
{
    startDelegate();
    const QIcon icon = delegate_->window()->windowIcon();
    QVERIFY(!icon.isNull());
    // The picture is 128 pixels wide: a fixed-size picture would come out at most that big.
    for (const qreal scale : {1.0, 2.0, 3.0}) {
        const QPixmap pixmap = icon.pixmap(QSize(256, 256), scale);
        QCOMPARE(pixmap.size(), QSize(256, 256) * scale);
        QCOMPARE(pixmap.devicePixelRatio(), scale);
    }
}

void WindowTest::rowPicturesAreDecodedForTheScreenScale()
{
    QImage frame(640, 360, QImage::Format_RGB32);
    frame.fill(QColor(0x30, 0x60, 0x90));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(frame.save(&buffer, "JPEG"));

    SnapshotCache cache;
    for (const qreal scale : {1.0, 2.0, 1.5, 1.0}) {
        const QPixmap picture = cache.picture(7, jpeg, FileListModel::pictureHeight, scale);
        QCOMPARE(picture.height(), qRound(FileListModel::pictureHeight * scale));
        QCOMPARE(picture.width(), 640 * picture.height() / 360); // the shape kept
        QCOMPARE(picture.deviceIndependentSize().height(), qreal(FileListModel::pictureHeight));
    }
}

} // namespace tonvale
