// Keyboard walks through the real window, with two files listed.
#include "KeyboardTest.h"

#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/Settings.h"
#include "app/TrackPane.h"
#include "support/app/AppTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace tonvale {

using namespace tonvale::test;

namespace {

QWidget *focused()
{
    return QApplication::focusWidget();
}

// The widgets focus visits from the file list on, pressing `key` until it is back at
// the list (or, should it never come back, for twice as many presses as there are
// controls).
QList<QWidget *> walk(AppDelegate &delegate, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QList<QWidget *> visited;
    delegate.fileListView()->setFocus(Qt::OtherFocusReason);
    for (int press = 0; press < 20; ++press) {
        visited.append(focused());
        QTest::keyClick(focused(), key, modifiers);
        if (focused() == delegate.fileListView())
            break;
    }
    return visited;
}

QString namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets)
        names.append(widget ? widget->objectName() : QStringLiteral("<none>"));
    return names.join(QStringLiteral(", "));
}

} // namespace

void KeyboardTest::init()
{
    AppTestCase::init();
    QCOMPARE(intake({fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv")), fixture(QStringLiteral("audio-only.mp3"))}),
             QStringList());
    delegate_->fileListView()->selectRow(0);
    delegate_->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(delegate_->window()));
}

void KeyboardTest::tabWalksEveryControlInReadingOrder()
{
    // Top to bottom, then left to right along the row of controls; of the two mode
    // buttons only the chosen one takes part (the arrow keys move between them).
    const QModelIndex current = delegate_->fileListView()->currentIndex();
    const QList<QWidget *> forward{delegate_->fileListView(),       delegate_->trackPane(),
                                   delegate_->copyModeRadio(),      delegate_->formatMenu(),
                                   delegate_->qualityMenu(),        delegate_->tagFilesCheck(),
                                   delegate_->splitChaptersCheck(), delegate_->nameLanguageCheck(),
                                   delegate_->languagesButton(),    saveButton(*delegate_)};
    const QList<QWidget *> tabbed = walk(*delegate_, Qt::Key_Tab);
    QVERIFY2(tabbed == forward, qPrintable(namesOf(tabbed)));
    // Tab moved focus, not the list's current cell.
    QCOMPARE(delegate_->fileListView()->currentIndex(), current);

    QList<QWidget *> backward{forward.first()};
    std::copy(forward.rbegin(), forward.rend() - 1, std::back_inserter(backward));
    const QList<QWidget *> backtabbed = walk(*delegate_, Qt::Key_Backtab);
    QVERIFY2(backtabbed == backward, qPrintable(namesOf(backtabbed)));

    // With the other mode chosen, that one is the stop.
    QTest::mouseClick(delegate_->convertModeRadio(), Qt::LeftButton);
    const QList<QWidget *> afterChoice = walk(*delegate_, Qt::Key_Tab);
    QVERIFY(afterChoice.contains(delegate_->convertModeRadio()));
    QVERIFY(!afterChoice.contains(delegate_->copyModeRadio()));
}

void KeyboardTest::controlTabLeavesTheListsToo()
{
    delegate_->fileListView()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(focused(), delegate_->trackPane());
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(focused(), delegate_->copyModeRadio());
    delegate_->trackPane()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(focused(), delegate_->fileListView());
    // Space still ticks the current track in the pane.
    delegate_->trackPane()->setFocus(Qt::OtherFocusReason);
    const QList<bool> before = delegate_->fileListArrayController()->row(0).audioTrackChosen;
    QTest::keyClick(focused(), Qt::Key_Space);
    QVERIFY(delegate_->fileListArrayController()->row(0).audioTrackChosen != before);
}

void KeyboardTest::mnemonicsSetTheModeAndTheNaming()
{
    QWidget *window = delegate_->window();
    QVERIFY(delegate_->copyModeRadio()->isChecked());
    // A mnemonic presses its button as a click shown on screen would, a moment later.
    QTest::keyClick(window, Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(delegate_->convertModeRadio()->isChecked(), eventWaitMs);
    QCOMPARE(Settings::forceMP3.read(), true);
    QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(delegate_->copyModeRadio()->isChecked(), eventWaitMs);
    QCOMPARE(Settings::forceMP3.read(), false);

    const bool naming = delegate_->nameLanguageCheck()->isChecked();
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(delegate_->nameLanguageCheck()->isChecked(), !naming, eventWaitMs);
    QCOMPARE(Settings::nameFilesWithLanguage.read(), !naming);
}

} // namespace tonvale
