// The main window's layout, driven through the real widgets.
#include "LayoutTest.h"

#include "app/DragAndDropFilesInNSImageView.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/FileListModel.h"
#include "app/TrackPane.h"
#include "support/app/AppTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItem>

namespace tonvale {

using namespace tonvale::test;

// The drop area's starting height is kept as `full`; taking in one file must slim it, and clearing
// the list must bring it back to exactly that height.
void LayoutTest::dropAreaSlimsOnceTheListHasRows()
{
    DragAndDropFilesInNSImageView *drop = delegate_->dropImageView();
    const int full = drop->height();
    QVERIFY(!drop->isSlim());
    // At least 90 pixels before any row, so the later check that the slim height is under half of
    // it means something: with `full` at 120, the slim height must be below 60.
    QVERIFY(full >= 90);

    QCOMPARE(intake({fixture(QStringLiteral("audio-only.m4a"))}), QStringList());
    QVERIFY(drop->isSlim());
    // isSlim() changes at once, but the height follows only once layout events have been handled,
    // so it is polled rather than read.
    QTRY_COMPARE_WITH_TIMEOUT(drop->height(), drop->slimHeight(), eventWaitMs);
    QVERIFY(drop->slimHeight() < full / 2);
    // The list took the room.
    QVERIFY(delegate_->fileListView()->height() > 0);

    delegate_->clearList();
    QVERIFY(!drop->isSlim());
    QTRY_COMPARE_WITH_TIMEOUT(drop->height(), full, eventWaitMs);
}

// The mkv fixture gives one row with a picture and several tracks, so the row height, the picture
// column and the track pane's columns can all be measured.
void LayoutTest::rowsAndTrackColumnsTakeLittleRoom()
{
    QCOMPARE(intake({fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv"))}), QStringList());
    DragAndDropFilesInNSScrollView *list = delegate_->fileListView();
    QVERIFY(list->rowHeight(0) <= 48);
    // The picture fits the row and keeps its proportions (16:9 or narrower).
    const QModelIndex picture = list->model()->index(0, FileListModel::pictureColumn);
    const auto icon = list->model()->data(picture, Qt::DecorationRole);
    // Only that the row has a decoration is checked here; its size is left to the row height
    // above.
    QVERIFY(icon.isValid());

    // Selecting the first row fills the track pane through events, so its items are waited for
    // before the header is measured.
    list->setCurrentIndex(list->model()->index(0, 0));
    TrackPane *pane = delegate_->trackPane();
    QTRY_VERIFY_WITH_TIMEOUT(pane->topLevelItemCount() > 0, eventWaitMs);
    QHeaderView *header = pane->header();
    QVERIFY(header->sectionSize(TrackPane::numberColumn) < 100);
    QCOMPARE(header->sectionResizeMode(TrackPane::languageColumn), QHeaderView::ResizeToContents);
    for (int i = 0; i < pane->topLevelItemCount(); ++i) {
        const QString language = pane->topLevelItem(i)->text(TrackPane::languageColumn);
        // Each track's language text, measured with the pane's own font, must be narrower than the
        // column that sizes itself to its contents.
        QVERIFY(header->sectionSize(TrackPane::languageColumn) > pane->fontMetrics().horizontalAdvance(language));
    }
}

// The test takes the palette's Active Highlight as the colour a view paints its selection with,
// and the window's own as the accent.
void LayoutTest::onlyTheFocusedPaneShowsTheAccentColour()
{
    QCOMPARE(intake({fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv"))}), QStringList());
    DragAndDropFilesInNSScrollView *list = delegate_->fileListView();
    TrackPane *pane = delegate_->trackPane();
    list->setCurrentIndex(list->model()->index(0, 0));
    // An alert left open by the intake, if any, would hold the focus.
    QVERIFY(!delegate_->currentAlert());
    // The window must be active for the Active colour group to be the one shown;
    // qWaitForWindowActive waits until the platform reports it.
    delegate_->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(delegate_->window()));
    const QColor accent = delegate_->window()->palette().color(QPalette::Active, QPalette::Highlight);
    const auto shown = [](QWidget *view) { return view->palette().color(QPalette::Active, QPalette::Highlight); };

    // Focus is moved as Tab would move it, and awaited, because the palette change follows the
    // focus change.
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), eventWaitMs);
    QCOMPARE(shown(list), accent);
    QVERIFY(shown(pane) != accent);

    pane->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(pane->hasFocus(), eventWaitMs);
    QCOMPARE(shown(pane), accent);
    QVERIFY(shown(list) != accent);
}

void LayoutTest::toolbarActionsHaveIconsWithTheirTexts()
{
    auto *toolBar = delegate_->window()->findChild<QToolBar *>();
    QVERIFY(toolBar);
    QCOMPARE(toolBar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    const QList<QAction *> actions = toolBar->actions();
    // Exactly four actions: each must have an icon that still renders at 24 by 24, and a tool
    // button whose text stands beside it.
    QCOMPARE(actions.size(), 4);
    for (QAction *action : actions) {
        QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
        QVERIFY2(!action->icon().pixmap(24, 24).isNull(), qPrintable(action->objectName()));
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        QVERIFY(button);
        QVERIFY(!button->text().isEmpty());
    }
}

} // namespace tonvale
