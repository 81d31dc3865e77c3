// Track choice on real files with dubs, through the real widgets.
#include "TrackChoiceTest.h"

#include "app/FileListModel.h"
#include "app/LanguageFilter.h"
#include "app/Settings.h"
#include "app/TrackPane.h"
#include "probe/FileProbe.h"
#include "support/app/AppTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>

namespace tonvale {

using namespace tonvale::test;

namespace {

// Resolves a fixture path by name; the "dubs-a/…" and "dubs-b/…" names reach two different files
// that are both named Film.mkv.
QString dubs(const char *name)
{
    return fixture(QString::fromUtf8(name));
}

// The audio summary text of a row as the list shows it. In these tests it reads "5 - …" when every
// track is ticked, "3 of 5 - …" when some are unticked, and "0 of 1" when none is.
QString summaryOf(const AppDelegate &delegate, int row)
{
    const FileListModel *model = delegate.fileListArrayController();
    return model->data(model->index(row, FileListModel::audioColumn), Qt::DisplayRole).toString();
}

// The menu's language boxes as shown, with their ticks ("+" ticked, "-" not, "~" some
// of its tracks ticked), and its commands.
QStringList entriesOf(const QMenu *menu)
{
    // Only actions whose default widget is a QCheckBox become entries, so separators and the plain
    // commands are skipped.
    QStringList entries;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        // A plain QAction gives nullptr here, and the cast to QCheckBox then gives nullptr too,
        // which skips that action.
        const auto *box = qobject_cast<const QCheckBox *>(
            qobject_cast<const QWidgetAction *>(action) ? static_cast<const QWidgetAction *>(action)->defaultWidget()
                                                        : nullptr);
        if (box) {
            const Qt::CheckState state = box->checkState();
            // A partly checked box maps to "~". This happens when some, but not all, tracks of
            // that language are ticked.
            entries << (state == Qt::Checked         ? QStringLiteral("+ ")
                            : state == Qt::Unchecked ? QStringLiteral("- ")
                                                     : QStringLiteral("~ "))
                    + box->text();
        }
    }
    return entries;
}

// The plain commands in menu order, such as "Only …" and "All languages". Separators and the
// widget actions for the language boxes are left out.
QStringList commandsOf(const QMenu *menu)
{
    QStringList commands;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        if (!action->isSeparator() && !qobject_cast<const QWidgetAction *>(action))
            commands << action->text();
    }
    return commands;
}

// Finds a language box by the key stored in its action's data, for example "jpn" or "und". The
// static_cast relies on the matching action being a QWidgetAction. Returns nullptr when no action
// carries the key.
QCheckBox *entryFor(const QMenu *menu, const QString &key)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->data().toString() == key)
            return qobject_cast<QCheckBox *>(static_cast<QWidgetAction *>(action)->defaultWidget());
    }
    return nullptr;
}

// Finds a command by its data string, for example "only:jpn" or "all".
QAction *commandFor(const QMenu *menu, const QString &data)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->data().toString() == data)
            return action;
    }
    return nullptr;
}

// Opens the menu as the button does and runs `whileOpen` in it, then closes it.
void withMenuOpen(QToolButton *button, const std::function<void(QMenu *)> &whileOpen)
{
    QMenu *menu = button->menu();
    // showMenu does not return until the menu closes. So the work is queued on a zero timer that
    // fires inside the open menu's event loop, and closing the menu ends that loop.
    QTimer::singleShot(0, button, [menu, whileOpen] {
        whileOpen(menu);
        menu->close();
    });
    button->showMenu();
}

} // namespace

// Accepts the output-folder step with a folder under scratch, then waits for the extraction to
// finish. The result is the folder's file names sorted by name, so the expected lists can be
// compared in order.
QStringList TrackChoiceTest::save(const QString &folderName)
{
    const QString folder = scratch_->filePath(folderName);
    // The spy is made before the run starts, so a finish signal emitted during prepareOutputFolder
    // itself is not missed.
    QSignalSpy finished(delegate_.get(), &AppDelegate::extractionFinished);
    delegate_->prepareOutputFolder(QDialog::Accepted, folder);
    // A timeout returns a one-line message instead of names, so the QCOMPARE in the caller fails
    // and shows the reason.
    if (!finished.wait(intakeWaitMs))
        return {QStringLiteral("the run did not end")};
    // Any alert left open by the run is closed, so it cannot block the later steps of the test.
    if (QMessageBox *alert = delegate_->currentAlert())
        alert->close();
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

void TrackChoiceTest::selectRow(int row)
{
    // QVERIFY here only leaves this helper; the failure is still recorded for the calling test.
    QTableView *list = delegate_->window()->findChild<QTableView *>(QStringLiteral("fileListView"));
    QVERIFY(list);
    list->setCurrentIndex(delegate_->fileListArrayController()->index(row, FileListModel::fileNameColumn));
}

void TrackChoiceTest::paneShowsEveryAudioTrackOfTheSelectedRow()
{
    // An empty list from intake means every file was taken in. dubs-a holds five audio tracks and
    // dubs-b holds one.
    QCOMPARE(intake({dubs("dubs-a/Film.mkv"), dubs("dubs-b/Film.mkv")}), QStringList());
    TrackPane *pane = delegate_->trackPane();
    QVERIFY(pane);
    selectRow(0);
    QCOMPARE(pane->topLevelItemCount(), 5);
    QStringList lines;
    for (int i = 0; i < pane->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = pane->topLevelItem(i);
        QStringList cells;
        for (int column = 0; column < TrackPane::columnTotal; ++column)
            cells << item->text(column);
        // Each line is the pane's columns joined by '|', plus " +" or " -" for the tick in the
        // number column.
        lines << cells.join(QLatin1Char('|'))
                + (item->checkState(TrackPane::numberColumn) == Qt::Checked ? QStringLiteral(" +")
                                                                            : QStringLiteral(" -"));
    }
    // The container gives no duration per stream: the file's stands in.
    const QString duration = FileProbe::durationText(delegate_->fileListArrayController()->row(0).duration);
    // Keeps the comparison from passing with a zero duration on every line.
    QVERIFY(duration != QStringLiteral("00:00:00.00"));
    // Language cells keep the tag as the file stores it, such as "FRE" or "en-US". An untagged
    // track reads "No language", and only track 2 has a title.
    QCOMPARE(
        lines,
        (QStringList{QStringLiteral("1|aac|1 (mono)|English (eng)||") + duration + QStringLiteral(" +"),
                     QStringLiteral("2|ac3|1 (mono)|Japanese (jpn)|Japanese dub|") + duration + QStringLiteral(" +"),
                     QStringLiteral("3|mp2|1 (mono)|French (FRE)||") + duration + QStringLiteral(" +"),
                     QStringLiteral("4|aac|1 (mono)|No language||") + duration + QStringLiteral(" +"),
                     QStringLiteral("5|aac|1 (mono)|English (en-US)||") + duration + QStringLiteral(" +")}));
    selectRow(1);
    // Selecting the other row replaces the pane's lines rather than adding to them.
    QCOMPARE(pane->topLevelItemCount(), 1);
    QCOMPARE(pane->topLevelItem(0)->text(TrackPane::languageColumn), QStringLiteral("Japanese (jpn)"));
    // Removing the rows empties the pane.
    delegate_->window()->findChild<QTableView *>(QStringLiteral("fileListView"))->selectAll();
    delegate_->removeSelectedRows();
    QCOMPARE(pane->topLevelItemCount(), 0);
}

void TrackChoiceTest::untickedTrackIsLeftOutOfTheSummaryAndTheSave()
{
    QCOMPARE(intake({dubs("dubs-a/Film.mkv"), dubs("ac3.mkv")}), QStringList());
    const QString full = summaryOf(*delegate_, 0);
    // With every track ticked, the summary has no "of" part.
    QVERIFY(full.startsWith(QStringLiteral("5 - ")));
    selectRow(0);
    TrackPane *pane = delegate_->trackPane();

    // Space ticks and unticks the current line, as a keyboard user expects.
    pane->setFocus();
    pane->setCurrentItem(pane->topLevelItem(1));
    QTest::keyClick(pane, Qt::Key_Space);
    QCOMPARE(pane->topLevelItem(1)->checkState(TrackPane::numberColumn), Qt::Unchecked);
    pane->setCurrentItem(pane->topLevelItem(2));
    QTest::keyClick(pane, Qt::Key_Space);
    // Tracks 2 (ac3) and 3 (mp2) are now unticked, so only the three aac tracks remain listed.
    QCOMPARE(summaryOf(*delegate_, 0), QStringLiteral("3 of 5 - aac(mono), aac(mono), aac(mono)"));
    // A second Space on the same line ticks mp2 again, which shows that Space toggles the tick.
    QTest::keyClick(pane, Qt::Key_Space);
    QCOMPARE(summaryOf(*delegate_, 0), QStringLiteral("4 of 5 - aac(mono), mp2(mono), aac(mono), aac(mono)"));

    // Every track of the second file unticked: it gives no job.
    selectRow(1);
    pane->topLevelItem(0)->setCheckState(TrackPane::numberColumn, Qt::Unchecked);
    QCOMPARE(summaryOf(*delegate_, 1), QStringLiteral("0 of 1"));
    // Only row 0's ticked tracks are written, named from the file name and track number. Row 1
    // adds nothing even though it shares the name Film.
    QCOMPARE(save(QStringLiteral("Chosen")),
             (QStringList{QStringLiteral("Film 1.aac"), QStringLiteral("Film 3.mp2"), QStringLiteral("Film 4.aac"),
                          QStringLiteral("Film 5.aac")}));

    // Ticked again, the summary is the plain one.
    selectRow(0);
    pane->topLevelItem(1)->setCheckState(TrackPane::numberColumn, Qt::Checked);
    // Once every track is ticked again, the summary matches the one taken before any change.
    QCOMPARE(summaryOf(*delegate_, 0), full);
}

void TrackChoiceTest::languageFilterUnticksItsTracksInEveryRowAndIsRemembered()
{
    QCOMPARE(intake({dubs("dubs-a/Film.mkv"), dubs("dubs-b/Film.mkv"), dubs("ac3.mkv")}), QStringList());
    QToolButton *button = delegate_->languagesButton();
    QMenu *menu = button->menu();
    QVERIFY(menu);

    // The shortcut opens the menu of the languages present, with counts.
    QAction *open = delegate_->languagesAction();
    QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QStringList shown;
    // Triggering the action opens the menu and blocks, so the entries are read from a zero timer.
    // It closes whichever popup is active, or the menu itself.
    QTimer::singleShot(0, this, [&] {
        shown = entriesOf(menu);
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        else
            menu->close();
    });
    open->trigger();
    // Entries are counted over all rows. Japanese has 2 tracks (dubs-a and dubs-b), and No
    // language also has 2 (dubs-a's track 4 and the track of ac3.mkv).
    QCOMPARE(
        shown,
        (QStringList{QStringLiteral("+ English (en-US) — 1 track(s)"), QStringLiteral("+ English (eng) — 1 track(s)"),
                     QStringLiteral("+ French (FRE) — 1 track(s)"), QStringLiteral("+ Japanese (jpn) — 2 track(s)"),
                     QStringLiteral("+ No language — 2 track(s)")}));

    // Unticking Japanese unticks its tracks in every row.
    entryFor(menu, QStringLiteral("jpn"))->click();
    QCOMPARE(summaryOf(*delegate_, 0), QStringLiteral("4 of 5 - aac(mono), mp2(mono), aac(mono), aac(mono)"));
    // dubs-b holds only a Japanese track, so the filter leaves it nothing.
    QCOMPARE(summaryOf(*delegate_, 1), QStringLiteral("0 of 1"));
    QCOMPARE(summaryOf(*delegate_, 2), QStringLiteral("1 - ac3(mono)"));
    // "und" is the key of the No language box, and it reaches ac3.mkv's untagged track.
    entryFor(menu, QStringLiteral("und"))->click();
    QCOMPARE(summaryOf(*delegate_, 2), QStringLiteral("0 of 1"));
    QCOMPARE(Settings::hiddenLanguages.read(), (QStringList{QStringLiteral("jpn"), QStringLiteral("und")}));

    // A row added later follows the filter, and so does the next launch.
    QCOMPARE(intake({dubs("dubs-a/Film.mkv")}), QStringList());
    // The row added as index 3 is filtered on arrival, which drops track 2 (jpn) and track 4
    // (untagged).
    QCOMPARE(summaryOf(*delegate_, 3), QStringLiteral("3 of 5 - aac(mono), mp2(mono), aac(mono)"));
    // The second row named Film is saved as "Film (2)". That name sorts first because '(' comes
    // before '1'. Rows 1 and 2 write nothing.
    QCOMPARE(save(QStringLiteral("Filtered")),
             (QStringList{QStringLiteral("Film (2) 1.aac"), QStringLiteral("Film (2) 3.mp2"),
                          QStringLiteral("Film (2) 5.aac"), QStringLiteral("Film 1.aac"), QStringLiteral("Film 3.mp2"),
                          QStringLiteral("Film 5.aac")}));
    // A fresh controller reads the stored hidden languages, so dubs-b's Japanese track starts
    // unticked.
    delegate_ = std::make_unique<AppDelegate>();
    delegate_->applicationDidFinishLaunching();
    QCOMPARE(intake({dubs("dubs-b/Film.mkv")}), QStringList());
    QCOMPARE(summaryOf(*delegate_, 0), QStringLiteral("0 of 1"));

    // Ticking it again brings its tracks back.
    delegate_->languageFilter()->setShown(QStringLiteral("jpn"), true);
    QCOMPARE(summaryOf(*delegate_, 0), QStringLiteral("1 - aac(mono)"));
}

void TrackChoiceTest::namesCarryTheLanguageWhenAsked()
{
    QCOMPARE(intake({dubs("dubs-a/Film.mkv")}), QStringList());
    QCheckBox *check = delegate_->nameLanguageCheck();
    QVERIFY(check);
    QVERIFY(!check->isChecked());
    check->click();
    // The box writes its state to QSettings at once, not only on save.
    QCOMPARE(QSettings().value(QStringLiteral("NameFilesWithLanguage")).toBool(), true);
    // The language goes before the extension in lower case, so "FRE" becomes "fre" and "en-US"
    // becomes "en-us". The untagged track 4 gets no language part.
    QCOMPARE(save(QStringLiteral("Named")),
             (QStringList{QStringLiteral("Film 1.eng.aac"), QStringLiteral("Film 2.jpn.ac3"),
                          QStringLiteral("Film 3.fre.mp2"), QStringLiteral("Film 4.aac"),
                          QStringLiteral("Film 5.en-us.aac")}));
    check->click();
    QCOMPARE(save(QStringLiteral("Plain")).first(), QStringLiteral("Film 1.aac"));
}

void TrackChoiceTest::languageFilterShowsOnTheButtonAndOffersOnlyAndAll()
{
    QCOMPARE(intake({dubs("dubs-a/Film.mkv"), dubs("dubs-b/Film.mkv"), dubs("ac3.mkv")}), QStringList());
    QToolButton *button = delegate_->languagesButton();
    QCOMPARE(button->text(), QStringLiteral("Languages"));

    // A click on a box leaves the menu open for the next one; the button says what is kept.
    bool stayedOpen = false;
    withMenuOpen(button, [&](QMenu *menu) {
        QTest::mouseClick(entryFor(menu, QStringLiteral("jpn")), Qt::LeftButton);
        QTest::mouseClick(entryFor(menu, QStringLiteral("fre")), Qt::LeftButton);
        stayedOpen = menu->isVisible();
    });
    QVERIFY(stayedOpen);
    // The button lists the kept language keys in lower case, with "untagged" for tracks without a
    // language.
    QCOMPARE(button->text(), QStringLiteral("Languages: en-us, eng, untagged"));
    QCOMPARE(summaryOf(*delegate_, 0), QStringLiteral("3 of 5 - aac(mono), aac(mono), aac(mono)"));

    // A track ticked by hand shows as a mixed box; a click on it ticks the language whole.
    QMenu *menu = button->menu();
    // Re-ticks row 0's Japanese track by hand while row 1's stays unticked, so the Japanese box
    // becomes mixed.
    delegate_->fileListArrayController()->chooseAudioTrack(0, 1, true);
    // Opens and closes the menu with nothing to do, so its boxes are read after it has been shown
    // once.
    withMenuOpen(button, [](QMenu *) {});
    QCOMPARE(
        entriesOf(menu),
        (QStringList{QStringLiteral("+ English (en-US) — 1 track(s)"), QStringLiteral("+ English (eng) — 1 track(s)"),
                     QStringLiteral("- French (FRE) — 1 track(s)"), QStringLiteral("~ Japanese (jpn) — 2 track(s)"),
                     QStringLiteral("+ No language — 2 track(s)")}));
    QCOMPARE(commandsOf(menu),
             (QStringList{QStringLiteral("Only English (en-US)"), QStringLiteral("Only English (eng)"),
                          QStringLiteral("Only French (FRE)"), QStringLiteral("Only Japanese (jpn)"),
                          QStringLiteral("Only tracks without a language"), QStringLiteral("All languages")}));
    entryFor(menu, QStringLiteral("jpn"))->click();
    QCOMPARE(entryFor(menu, QStringLiteral("jpn"))->checkState(), Qt::Checked);
    QCOMPARE(summaryOf(*delegate_, 1), QStringLiteral("1 - aac(mono)"));
    // Four languages are kept now, so only the first three are named, followed by "…".
    QCOMPARE(button->text(), QStringLiteral("Languages: en-us, eng, jpn, …"));

    // Only one language: every other track unticked, in every row.
    commandFor(menu, QStringLiteral("only:jpn"))->trigger();
    QCOMPARE(summaryOf(*delegate_, 0), QStringLiteral("1 of 5 - ac3(mono)"));
    // ac3.mkv has no Japanese track, so it keeps nothing.
    QCOMPARE(summaryOf(*delegate_, 2), QStringLiteral("0 of 1"));
    QCOMPARE(button->text(), QStringLiteral("Languages: jpn"));

    // The next launch starts with the filter, and says so before any file is listed.
    delegate_ = std::make_unique<AppDelegate>();
    delegate_->applicationDidFinishLaunching();
    button = delegate_->languagesButton();
    // Before any file is listed, the button names the hidden languages, because no kept language
    // can be listed yet.
    QCOMPARE(button->text(), QStringLiteral("Languages: all but en-us, eng, fre, …"));
    QCOMPARE(intake({dubs("dubs-a/Film.mkv")}), QStringList());
    QCOMPARE(button->text(), QStringLiteral("Languages: jpn"));

    // All languages: the filter is off and every track ticked again, hand-unticked ones too.
    delegate_->fileListArrayController()->chooseAudioTrack(0, 1, false);
    withMenuOpen(button, [](QMenu *) {});
    commandFor(button->menu(), QStringLiteral("all"))->trigger();
    QCOMPARE(summaryOf(*delegate_, 0), QStringLiteral("5 - aac(mono), ac3(mono), mp2(mono), aac(mono), aac(mono)"));
    QCOMPARE(button->text(), QStringLiteral("Languages"));
    // The stored hidden list is emptied, so the next launch starts unfiltered.
    QCOMPARE(Settings::hiddenLanguages.read(), QStringList());
}

} // namespace tonvale
