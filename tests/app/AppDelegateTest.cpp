// Tests of AppDelegate with real probes and snapshots on the generated fixtures.
#include "AppDelegateTest.h"

#include "app/AppDelegate.h"
#include "app/DragAndDropFilesInNSImageView.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/NotificationCenter.h"
#include "app/Settings.h"
#include "app/SheetDialog.h"
#include "app/Snapshot.h"
#include "support/ResourcesOverride.h"
#include "support/app/AppTestSupport.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace tonvale {

using namespace tonvale::test;

namespace {

// Turns each path into a file URL, keeping the order given, in the form addFiles takes; an empty
// list gives an empty list.
QList<QUrl> localUrls(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

// Sends a drag entering `target` and the drop that follows, as the window system would.
bool dropOn(QWidget *target, QMimeData *data)
{
    // Both events are aimed at the middle of the target. The enter event offers copy, move and
    // link, and the helper goes on only when the view accepts the drag and picks copy.
    const QPointF point(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused drag, or one that picks move or link, gets no drop, as on a real desktop, and the
    // caller sees false.
    if (!enter.isAccepted() || enter.dropAction() != Qt::CopyAction)
        return false;
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// `template` is needed before findChild because `delegate` has a dependent type. The lookup is by
// object name among all descendants of the main window and gives null when no action has that
// name.
template <typename T>
QAction *actionNamed(T *delegate, const char *name)
{
    return delegate->window()->template findChild<QAction *>(QString::fromLatin1(name));
}

} // namespace

// Reads the fileName of each row from top to bottom, so the comparisons below check the order of
// the rows as well as their names.
QStringList AppDelegateTest::fileNamesOfRows() const
{
    QStringList names;
    const FileListModel *list = delegate_->fileListArrayController();
    for (int i = 0; i < list->rowCount(); ++i)
        names.append(list->row(i).fileName);
    return names;
}

// The list drop mixes two real files with a folder, a missing file and a remote URL. Only the two
// files, in drop order, reach the notification and the list, and the others are skipped without
// being reported as refused. A second drop on the picture view then appends to the same list.
void AppDelegateTest::dropsOnBothViewsTakeFilesInOrderAndSkipFolders()
{
    QSignalSpy posted(&NotificationCenter::defaultCenter(), &NotificationCenter::posted);
    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    const QString video = fixture(QStringLiteral("video-no-audio.mp4"));
    const QString audio = fixture(QStringLiteral("audio-only.m4a"));
    QMimeData listDrop;
    listDrop.setUrls({QUrl::fromLocalFile(video), QUrl::fromLocalFile(scratch_->path()),
                      QUrl::fromLocalFile(scratch_->filePath(QStringLiteral("gone.mp4"))),
                      QUrl(QStringLiteral("https://example.org/clip.mp4")), QUrl::fromLocalFile(audio)});
    QVERIFY(dropOn(delegate_->fileListView()->viewport(), &listDrop));

    // One drop posts exactly one notification, and its user info has the single key "key" holding
    // the paths.
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.first().at(0).toString(), QStringLiteral("FilesAddedByDragAndDrop"));
    const QVariantMap userInfo = posted.first().at(1).toMap();
    QCOMPARE(userInfo.keys(), QStringList{QStringLiteral("key")});
    QCOMPARE(userInfo.value(QStringLiteral("key")).toStringList(), (QStringList{video, audio}));

    // The first argument of intakeFinished is the list of refused names; it is empty here because
    // skipped entries are not refusals.
    QVERIFY(finished.wait(intakeWaitMs));
    QCOMPARE(finished.first().first().toStringList(), QStringList());
    QCOMPARE(fileNamesOfRows(), (QStringList{QStringLiteral("video-no-audio.mp4"), QStringLiteral("audio-only.m4a")}));

    QMimeData pictureDrop;
    pictureDrop.setUrls({QUrl::fromLocalFile(fixture(QStringLiteral("theora.ogv")))});
    QVERIFY(dropOn(delegate_->dropImageView(), &pictureDrop));
    QVERIFY(finished.wait(intakeWaitMs));
    QCOMPARE(fileNamesOfRows().last(), QStringLiteral("theora.ogv"));
    // With nothing refused, no alert is raised.
    QCOMPARE(delegate_->currentAlert(), nullptr);
}

// Dropping only a folder still shows the progress sheet and then closes it. The clip inside the
// folder is not taken, so folders are not searched.
void AppDelegateTest::dropOfOnlyFoldersOpensAndClosesTheSheetQuietly()
{
    QSignalSpy posted(&NotificationCenter::defaultCenter(), &NotificationCenter::posted);
    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    QVERIFY(QDir(scratch_->path()).mkdir(QStringLiteral("inner")));
    // The folder holds a real media file so that the empty list shows the folder's contents were
    // not read.
    copyFixture(*scratch_, QStringLiteral("video-no-audio.mp4"), QStringLiteral("inner/clip.mp4"));
    QMimeData folders;
    folders.setUrls({QUrl::fromLocalFile(scratch_->filePath(QStringLiteral("inner")))});
    QVERIFY(dropOn(delegate_->fileListView()->viewport(), &folders));
    QVERIFY(delegate_->progressWindow()->isVisible()); // the sheet is up at once
    QVERIFY(finished.wait(intakeWaitMs));
    QVERIFY(!delegate_->progressWindow()->isVisible());
    QCOMPARE(delegate_->fileListArrayController()->rowCount(), 0);
    QCOMPARE(delegate_->currentAlert(), nullptr);

    // Text with no locations in it leaves everything as it was.
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    // The result of dropOn is not checked, because a plain-text drop may be refused at the enter
    // stage.
    dropOn(delegate_->dropImageView(), &text);
    // The one notification counted is from the folder drop; the text drop adds none and starts no
    // intake.
    QCOMPARE(posted.size(), 1);
    QVERIFY(!delegate_->isIntakeRunning());
}

// The menu and toolbar actions both open a window-modal panel for choosing existing files.
// Cancelling starts nothing, and choosing three files adds them in the order they were chosen.
void AppDelegateTest::openPanelCompletionAddsChosenFilesInOrder()
{
    actionNamed(delegate_.get(), "openMenuAction")->trigger();
    QPointer<QFileDialog> panel = delegate_->openPanel();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->windowModality(), Qt::WindowModal);
    QCOMPARE(panel->fileMode(), QFileDialog::ExistingFiles);
    panel->reject();
    // The QPointer becomes null only once the panel object is deleted, so this waits for the
    // delegate to dispose of a rejected panel.
    QTRY_VERIFY_WITH_TIMEOUT(!panel, eventWaitMs);
    QVERIFY(!delegate_->isIntakeRunning());
    QCOMPARE(delegate_->fileListArrayController()->rowCount(), 0);

    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    actionNamed(delegate_.get(), "openToolBarAction")->trigger();
    panel = delegate_->openPanel();
    QVERIFY(panel);
    panel->setDirectory(QFileInfo(fixture(QStringLiteral("theora.ogv"))).path());
    // Quoted, space-separated names are how QFileDialog selects several files at once; this order
    // is the order the rows must take.
    panel->selectFile(QStringLiteral("\"theora.ogv\" \"audio-only.mp3\" \"video-no-audio.mp4\""));
    static_cast<QDialog *>(panel.data())->accept(); // the panel's own accept, as its Open button would
    QVERIFY(finished.wait(intakeWaitMs));
    QCOMPARE(fileNamesOfRows(),
             (QStringList{QStringLiteral("theora.ogv"), QStringLiteral("audio-only.mp3"),
                          QStringLiteral("video-no-audio.mp4")}));
}

void AppDelegateTest::openPanelRefusesANameThatIsNotUtf8WithItsReason()
{
    // Qt's file dialog shows a Latin-1 name with U+FFFD and cannot hand back its bytes.
    // Chosen, it is refused with the real reason, not Qt's "File not found".
    const QString ordinary = copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("song.mp3"));
    // The name is built from raw bytes that are not valid UTF-8, then joined to the scratch path.
    const QString latin = scratch_->path() + QLatin1Char('/') + FileName::fromBytes("chanson \xe9t\xe9.mp3");
    // A hard link gives the odd name a real, readable media file behind it, so the only thing
    // wrong with it is its name; link returns 0 on success.
    QVERIFY(::link(FileName::bytes(ordinary).constData(), FileName::bytes(latin).constData()) == 0);
    // Qt's own removal of the scratch folder cannot name this file.
    const auto removeLatin = qScopeGuard([&] { FileSystem::removeEntry(latin); });

    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    actionNamed(delegate_.get(), "openMenuAction")->trigger();
    QPointer<QFileDialog> panel = delegate_->openPanel();
    QVERIFY(panel);
    panel->setDirectory(scratch_->path());
    // The name is given as the dialog displays it, with U+FFFD in place of each byte it cannot
    // decode.
    panel->selectFile(QStringLiteral("chanson \uFFFDt\uFFFD.mp3"));
    static_cast<QDialog *>(panel.data())->accept();
    QVERIFY(finished.wait(intakeWaitMs));
    QCOMPARE(fileNamesOfRows(), QStringList());
    // The refused entry carries the displayed name followed by the reason in parentheses, and the
    // same reason appears in the alert.
    QCOMPARE(finished.first().first().toStringList(),
             QStringList{QStringLiteral(
                 "chanson \uFFFDt\uFFFD.mp3 (its name is not valid UTF-8; drop the file on the window instead)")});
    QVERIFY(delegate_->currentAlert());
    QVERIFY(delegate_->currentAlert()->informativeText().contains(QStringLiteral("its name is not valid UTF-8")));
}

// Extensions .VOB, .vob and .M4P are refused whatever their case, before probing. A text file and
// 4096 bytes of junk are refused once probing fails. A file named just "vob", with no extension,
// is kept.
void AppDelegateTest::refusedFilesAreNamedInOneAlertAfterTheSheetCloses()
{
    const QStringList paths{
        copyFixture(*scratch_, QStringLiteral("video-no-audio.mp4"), QStringLiteral("movie.VOB")),
        copyFixture(*scratch_, QStringLiteral("video-no-audio.mp4"), QStringLiteral("keep.mp4")),
        copyFixture(*scratch_, QStringLiteral("video-no-audio.mp4"), QStringLiteral("movie.vob")),
        copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("song.M4P")),
        writeFile(*scratch_, QStringLiteral("notes.txt"), "just some words\n"),
        writeFile(*scratch_, QStringLiteral("broken.mp4"), QByteArray(4096, '\x5a')),
        copyFixture(*scratch_, QStringLiteral("video-no-audio.mp4"), QStringLiteral("vob")),
    };
    // The flag is set inside the intakeFinished slot, so it records whether the sheet was already
    // down and the alert already up at the moment the signal fired.
    bool sheetDownWhenAlertOpened = false;
    connect(delegate_.get(), &AppDelegate::intakeFinished, this,
            [&] { sheetDownWhenAlertOpened = !delegate_->progressWindow()->isVisible() && delegate_->currentAlert(); });
    // intake returns only the refused names, in input order, whatever stage refused them.
    QCOMPARE(intake(paths),
             (QStringList{QStringLiteral("movie.VOB"), QStringLiteral("movie.vob"), QStringLiteral("song.M4P"),
                          QStringLiteral("notes.txt"), QStringLiteral("broken.mp4")}));
    QVERIFY(sheetDownWhenAlertOpened);
    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    QVERIFY(alert->isVisible());
    QCOMPARE(alert->windowModality(), Qt::WindowModal);
    QCOMPARE(alert->text(), QStringLiteral("Tonvale not able to open these file(s):"));
    QCOMPARE(
        alert->informativeText(),
        QStringLiteral("movie.VOB, movie.vob, song.M4P, notes.txt, broken.mp4\n\nQuestions? : support@tonvale.org"));
    // The details give each file with its reason.
    QCOMPARE(alert->detailedText(),
             QStringLiteral("movie.VOB: files with the extension .VOB are not accepted\n"
                            "movie.vob: files with the extension .vob are not accepted\n"
                            "song.M4P: files with the extension .M4P are not accepted\n"
                            "notes.txt: the file could not be read: Invalid data found when processing input\n"
                            "broken.mp4: the file could not be read: Invalid data found when processing input"));
    // OK, beside the button that shows the details.
    QCOMPARE(alert->buttons().size(), 2);
    QVERIFY(alert->button(QMessageBox::Ok));
    // The accepted files stay in the list in input order.
    QCOMPARE(fileNamesOfRows(), (QStringList{QStringLiteral("keep.mp4"), QStringLiteral("vob")}));

    // Dismissing it changes nothing.
    alert->button(QMessageBox::Ok)->click();
    // The alert may be torn down after the click returns, so this waits for it to go away.
    QTRY_VERIFY_WITH_TIMEOUT(!delegate_->currentAlert(), eventWaitMs);
    QCOMPARE(delegate_->fileListArrayController()->rowCount(), 2);
}

// Four files, each worth 25. After file 1 the bar is at 25. File 2 is refused and the bar does not
// move. After file 3 it jumps to 75, counting the refused file, and after file 4 it reaches 100.
// It then resets to 0. At each step the row count equals the files taken so far, so a row is added
// before the bar moves.
void AppDelegateTest::barMovesOnlyForTakenFiles()
{
    struct Step {
        int value;
        int rows;
        bool sheetUp;
    };
    // Each change of the bar's value is recorded with the row count and sheet visibility at that
    // moment.
    QList<Step> steps;
    bool titleAndCancelRight = true;
    connect(delegate_->progressBar(), &QProgressBar::valueChanged, this, [&](int value) {
        steps.append(
            {value, delegate_->fileListArrayController()->rowCount(), delegate_->progressWindow()->isVisible()});
        // Value 0 is the reset at the end, so the title and the hidden Cancel button are checked
        // only on the real steps.
        if (value != 0)
            titleAndCancelRight = titleAndCancelRight
                && delegate_->progressTitle()->text() == QStringLiteral("Analyzing Videos...")
                && delegate_->progressCancel()->isHidden();
    });
    const QStringList refused = intake(
        {fixture(QStringLiteral("video-no-audio.mp4")), writeFile(*scratch_, QStringLiteral("second.mkv"), "not media"),
         fixture(QStringLiteral("audio-only.mp3")), fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv"))});
    QCOMPARE(refused, QStringList{QStringLiteral("second.mkv")});
    QCOMPARE(steps.size(), 4);
    QCOMPARE(steps[0].value, 25);
    QCOMPARE(steps[0].rows, 1);
    QCOMPARE(steps[1].value, 75);
    QCOMPARE(steps[1].rows, 2);
    QCOMPARE(steps[2].value, 100);
    QCOMPARE(steps[2].rows, 3);
    QCOMPARE(steps[3].value, 0);
    for (const Step &step : steps)
        QVERIFY(step.sheetUp); // the bar is reset before the sheet goes down
    QVERIFY(titleAndCancelRight);
    QVERIFY(!delegate_->progressWindow()->isVisible());
}

// The same path given twice in one intake, and again in a later intake, gives three rows with
// equal fields, so duplicates are not merged.
void AppDelegateTest::sameFileTwiceGivesTwoIdenticalRows()
{
    const QString path = fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv"));
    QCOMPARE(intake({path, path}), QStringList());
    QCOMPARE(intake({path}), QStringList());
    const FileListModel *list = delegate_->fileListArrayController();
    QCOMPARE(list->rowCount(), 3);
    for (int i = 1; i < 3; ++i) {
        const FileRow &a = list->row(0);
        const FileRow &b = list->row(i);
        QCOMPARE(b.filePath, path);
        QCOMPARE(b.filePath, a.filePath);
        QCOMPARE(b.fileName, a.fileName);
        QCOMPARE(b.displayString, a.displayString);
        QCOMPARE(b.audioCodecs, a.audioCodecs);
        QCOMPARE(b.audioTrackIDs, a.audioTrackIDs);
        QCOMPARE(b.fileSize, a.fileSize);
        QCOMPARE(b.fileSizeHuman, a.fileSizeHuman);
        QCOMPARE(b.duration, a.duration);
        QCOMPARE(b.tracksInfo.size(), a.tracksInfo.size());
        QCOMPARE(b.snapShot, a.snapShot);
    }
    // The audio description is the track count followed by each codec with its channel layout.
    QCOMPARE(list->row(0).displayString, QStringLiteral("2 - aac(stereo), ac3(5.1)"));
}

// A video with no audio gets "Audio not present", no codecs or track IDs, one track, and its own
// 200-pixel-high JPEG snapshot. An audio-only file gets the default picture, track ID "0" and a
// duration of about two seconds.
void AppDelegateTest::rowsForVideoWithoutAudioAndAudioOnlyFile()
{
    QCOMPARE(intake({fixture(QStringLiteral("video-no-audio.mp4")), fixture(QStringLiteral("audio-only.m4a"))}),
             QStringList());
    const FileListModel *list = delegate_->fileListArrayController();
    QCOMPARE(list->rowCount(), 2);

    const FileRow &video = list->row(0);
    QCOMPARE(video.validMedia, QStringLiteral("YES"));
    QCOMPARE(video.displayString, QStringLiteral("Audio not present"));
    QVERIFY(video.audioCodecs.isEmpty());
    QVERIFY(video.audioTrackIDs.isEmpty());
    QVERIFY(!video.hasAudioTrack);
    QCOMPARE(video.tracksInfo.size(), 1);
    QVERIFY(video.snapShot != Snapshot::defaultPicture());
    QCOMPARE(QImage::fromData(video.snapShot, "JPEG").height(), 200);

    const FileRow &audio = list->row(1);
    QCOMPARE(audio.displayString, QStringLiteral("1 - aac(stereo)"));
    QCOMPARE(audio.audioCodecs, QStringList{QStringLiteral("aac")});
    QCOMPARE(audio.audioTrackIDs, QStringList{QStringLiteral("0")});
    QVERIFY(audio.hasAudioTrack);
    QCOMPARE(audio.snapShot, Snapshot::defaultPicture());
    QVERIFY(audio.duration > 1.9 && audio.duration < 2.2);
}

void AppDelegateTest::listShowsPictureNameAudioSizeAndDuration()
{
    QCOMPARE(intake({fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv"))}), QStringList());
    const FileListModel *list = delegate_->fileListArrayController();
    // Reads a cell of the first row by column and role, as a view would.
    const auto cell = [&](int column, int role) { return list->data(list->index(0, column), role); };
    const QPixmap picture = cell(FileListModel::pictureColumn, Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(picture.height(), FileListModel::pictureHeight);
    // The picture is scaled to the fixed row height and keeps a landscape shape, so it comes out
    // wider than it is high.
    QVERIFY(picture.width() > FileListModel::pictureHeight);
    QCOMPARE(cell(FileListModel::fileNameColumn, Qt::DisplayRole).toString(),
             QStringLiteral("mkv-h264-aac-ac3-subs.mkv"));
    QCOMPARE(cell(FileListModel::audioColumn, Qt::DisplayRole).toString(), QStringLiteral("2 - aac(stereo), ac3(5.1)"));
    QCOMPARE(cell(FileListModel::sizeColumn, Qt::DisplayRole).toString(), list->row(0).fileSizeHuman);
    QVERIFY(cell(FileListModel::sizeColumn, Qt::DisplayRole).toString().endsWith(QStringLiteral("kB")));
    QVERIFY(cell(FileListModel::durationColumn, Qt::DisplayRole).toString().startsWith(QStringLiteral("00:00:02")));
    // Drawing the window with the row in it exercises the view's use of the model.
    QVERIFY(!delegate_->window()->grab().isNull());
}

// Five rows; removing with rows 0, 2 and 3 selected leaves rows 1 and 4 in their order. With
// nothing selected, Remove changes nothing.
void AppDelegateTest::removeTakesAllSelectedRowsAtOnce()
{
    const QStringList names{QStringLiteral("video-no-audio.mp4"), QStringLiteral("audio-only.m4a"),
                            QStringLiteral("audio-only.mp3"), QStringLiteral("theora.ogv"),
                            QStringLiteral("tagged.mp4")};
    QStringList paths;
    for (const QString &name : names)
        paths.append(fixture(name));
    QCOMPARE(intake(paths), QStringList());
    QCOMPARE(fileNamesOfRows(), names);

    QAction *remove = actionNamed(delegate_.get(), "removeAction");
    remove->trigger(); // nothing selected: nothing happens
    QCOMPARE(fileNamesOfRows(), names);

    QItemSelectionModel *selection = delegate_->fileListView()->selectionModel();
    const FileListModel *list = delegate_->fileListArrayController();
    for (int row : {0, 2, 3})
        selection->select(list->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);
    remove->trigger();
    QCOMPARE(fileNamesOfRows(), (QStringList{QStringLiteral("audio-only.m4a"), QStringLiteral("tagged.mp4")}));
    QCOMPARE(remove->shortcut(), QKeySequence(QKeySequence::Delete));

    // Clear List takes the rest, selected or not, and Save goes with them.
    QAction *clear = actionNamed(delegate_.get(), "clearListAction");
    QCOMPARE(clear->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    // The selection is cleared to show that Clear List does not depend on it.
    selection->clearSelection();
    clear->trigger();
    QCOMPARE(fileNamesOfRows(), QStringList());
    // Emptying the list disables the Save button.
    QVERIFY(!saveButton(*delegate_)->isEnabled());
    clear->trigger(); // an empty list stays empty
    QCOMPARE(fileNamesOfRows(), QStringList());
}

// Clicking the convert radio before opening help shows that the sheet's OK button does not reset
// the mode or its stored setting.
void AppDelegateTest::helpSheetLeavesListAndModeAlone()
{
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.mp3"))}), QStringList());
    delegate_->convertModeRadio()->click();
    QAction *help = actionNamed(delegate_.get(), "helpAction");
    QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
    QVERIFY(delegate_->helpWindow()->isVisible());
    QCOMPARE(delegate_->helpWindow()->windowModality(), Qt::WindowModal);
    // The help sheet is a window-modal child of the main window, not a separate top-level window.
    QCOMPARE(delegate_->helpWindow()->parentWidget(), delegate_->window());
    QPushButton *ok = delegate_->helpWindow()->findChild<QPushButton *>(QStringLiteral("okButton"));
    QVERIFY(ok);
    ok->click();
    QVERIFY(!delegate_->helpWindow()->isVisible());
    QCOMPARE(delegate_->fileListArrayController()->rowCount(), 1);
    QVERIFY(delegate_->convertModeRadio()->isChecked());
    QCOMPARE(QSettings().value(QStringLiteral("ForceMP3")).toBool(), true);
}

// With no stored value the window starts in copy mode, and each radio click writes ForceMP3
// straight away. Settings::forceMP3 reads the same key as QSettings.
void AppDelegateTest::modeButtonsWriteTheSetting()
{
    // Never written: copy mode, and nothing is written until the user picks.
    QVERIFY(delegate_->copyModeRadio()->isChecked());
    QVERIFY(!QSettings().contains(QStringLiteral("ForceMP3")));
    QVERIFY(!Settings::forceMP3.read());

    delegate_->convertModeRadio()->click();
    QCOMPARE(QSettings().value(QStringLiteral("ForceMP3")), QVariant(true));
    QVERIFY(Settings::forceMP3.read());
    delegate_->copyModeRadio()->click();
    QCOMPARE(QSettings().value(QStringLiteral("ForceMP3")), QVariant(false));
    QVERIFY(!Settings::forceMP3.read());

    // A later start shows the stored choice.
    QSettings().setValue(QStringLiteral("ForceMP3"), true);
    // The stored value is set before construction, so the new delegate must read it when it builds
    // its radio buttons.
    AppDelegate again;
    QVERIFY(again.convertModeRadio()->isChecked());
    QVERIFY(!again.copyModeRadio()->isChecked());
}

// The resource folder is copied without the "creator" tool and used in place of the real one while
// `override` lives. Every snapshot falls back to the default picture, but probing still fills in
// the audio description and the intake still ends with nothing refused.
void AppDelegateTest::missingCreatorGivesDefaultPicturesAndIntakeCompletes()
{
    QTemporaryDir resources;
    copyResourcesWithout(resources, {QStringLiteral("creator")});
    const ResourcesOverride override(resources.path());
    QCOMPARE(
        intake({fixture(QStringLiteral("video-no-audio.mp4")), fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv"))}),
        QStringList());
    const FileListModel *list = delegate_->fileListArrayController();
    QCOMPARE(list->rowCount(), 2);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(list->row(i).snapShot, Snapshot::defaultPicture());
    QCOMPARE(list->row(1).displayString, QStringLiteral("2 - aac(stereo), ac3(5.1)"));
}

// The second addFiles comes while the first intake is still running. It is queued behind it, so
// two finish signals arrive and the rows follow the call order.
void AppDelegateTest::listGivenDuringAnIntakeFollowsIt()
{
    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    delegate_->addFiles(localUrls({fixture(QStringLiteral("theora.ogv")), fixture(QStringLiteral("tagged.mp4"))}));
    delegate_->addFiles(localUrls({fixture(QStringLiteral("audio-only.mp3"))}));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, intakeWaitMs);
    QCOMPARE(
        fileNamesOfRows(),
        (QStringList{QStringLiteral("theora.ogv"), QStringLiteral("tagged.mp4"), QStringLiteral("audio-only.mp3")}));
}

// isProcessCancelledByUser is empty until applicationDidFinishLaunching, which sets it to false
// and hides Cancel.
void AppDelegateTest::lifecycleCancelFlagReopenAndClose()
{
    AppDelegate fresh;
    QCOMPARE(fresh.isProcessCancelledByUser(), std::nullopt);
    fresh.applicationDidFinishLaunching();
    QCOMPARE(fresh.isProcessCancelledByUser(), std::optional<bool>(false));
    QVERIFY(fresh.progressCancel()->isHidden());

    // Cancel before any converter has started still raises the flag; an intake lowers it.
    delegate_->showExtractingSheet();
    // Cancel is shown only on the extraction sheet, and the title names the extraction.
    QVERIFY(delegate_->progressCancel()->isVisibleTo(delegate_->progressWindow()));
    QCOMPARE(delegate_->progressTitle()->text(), QStringLiteral("Extracting Audio..."));
    delegate_->progressCancel()->click();
    QCOMPARE(delegate_->isProcessCancelledByUser(), std::optional<bool>(true));
    // The button also raises the atomic flag that is handed to running tools.
    QVERIFY(delegate_->processCancelFlag()->load());
    QVERIFY(delegate_->progressWindow()->isVisible()); // the worker ends the sheet, not the button
    delegate_->hideProgressSheet();
    QVERIFY(!delegate_->progressWindow()->isVisible());
    // Hiding the sheet resets the bar to 0.
    QCOMPARE(delegate_->progressBar()->value(), 0);
    // Even an intake of no files sets the cancel flag back to false.
    QCOMPARE(intake({}), QStringList());
    QCOMPARE(delegate_->isProcessCancelledByUser(), std::optional<bool>(false));

    // Reopening brings the window back whether or not it was showing.
    QVERIFY(delegate_->applicationShouldHandleReopen(true));
    QVERIFY(delegate_->window()->isVisible());
    delegate_->window()->hide();
    QVERIFY(delegate_->applicationShouldHandleReopen(false));
    QVERIFY(delegate_->window()->isVisible());

    // Closing the window with rows in the list is the last window closing.
    QVERIFY(delegate_->applicationShouldTerminateAfterLastWindowClosed());
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.mp3"))}), QStringList());
    // Quitting on the last window is switched on only if the delegate asks for it, so a 0 from
    // exec shows the close ended the loop.
    QGuiApplication::setQuitOnLastWindowClosed(delegate_->applicationShouldTerminateAfterLastWindowClosed());
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, delegate_->window(), &QWidget::close);
    // A zero timeout closes the window once exec has started the loop.
    closer.start(0);
    QTimer safety; // ends the loop with another status if closing did not
    safety.setSingleShot(true);
    // If closing does not quit, the loop ends with status 7 after eventWaitMs, so the test fails
    // on the compare instead of hanging.
    connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    safety.start(eventWaitMs);
    QCOMPARE(QApplication::exec(), 0);
}

} // namespace tonvale
