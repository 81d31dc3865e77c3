// Tests of the Save flow with real probes and the real converter (behind a small
// shell wrapper where a test needs a slow or failing converter).
#include "SaveFlowTest.h"

#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/DroppedPaths.h"
#include "app/FileListModel.h"
#include "app/FileManagerReveal.h"
#include "app/FormatMenus.h"
#include "app/Preferences.h"
#include "app/ReportText.h"
#include "app/SavePanel.h"
#include "app/SheetDialog.h"
#include "app/TrackPane.h"
#include "support/CapturedOutput.h"
#include "support/FolderEntries.h"
#include "support/app/AppTestSupport.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace tonvale {

using namespace tonvale::test;

namespace {

// Looks up a window action by its object name. Qt's findChild gives nullptr when no child matches,
// and the tests use the result without checking, so a renamed action shows up as a crash rather
// than a failed check.
QAction *actionNamed(const AppDelegate &delegate, const char *name)
{
    return delegate.window()->findChild<QAction *>(QString::fromLatin1(name));
}

// Builds one fully encoded file URI per name, in the order of `names`. The result is compared with
// the URIs the fake file manager recorded, so `names` must come in the order the app sends them,
// as `folderEntries` gives them here.
QStringList fileUris(const QString &folder, const QStringList &names)
{
    QStringList uris;
    for (const QString &name : names)
        uris.append(QUrl::fromLocalFile(folder + QLatin1Char('/') + name).toString(QUrl::FullyEncoded));
    return uris;
}

// Every entry under `folder` with its bytes (folders: empty) and permissions, so that
// two trees compare equal only when names, contents and modes all are.
QStringList tree(const QString &folder)
{
    // Each entry becomes one line: its path relative to `folder`, its Qt permission bits in hex,
    // and its bytes in hex. Hidden and system entries are included, so a leftover dot-file also
    // makes two trees differ.
    QStringList lines;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A folder, or a file that cannot be opened, counts as having no bytes. Its permissions
        // are still read from the path, so a folder whose mode changed still compares unequal.
        const QByteArray bytes = it.fileInfo().isDir() || !file.open(QIODevice::ReadOnly) ? QByteArray()
                                                                                          : file.readAll();
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(QDir(folder).relativeFilePath(path))
                         .arg(int(file.permissions()), 0, 16)
                         .arg(QString::fromLatin1(bytes.toHex())));
    }
    // QDirIterator gives no fixed order, so the lines are sorted to make two snapshots of the same
    // tree compare equal.
    lines.sort();
    return lines;
}

// An old output folder worth keeping: a file with a mode of its own and a subfolder.
QStringList makeOldFolder(const QString &folder)
{
    // Every step that can fail returns an empty list, and callers check that the result is not
    // empty before using it. `mkpath` makes both the folder and its "Disc 2" subfolder in one
    // call.
    if (!QDir().mkpath(folder + QStringLiteral("/Disc 2")))
        return {};
    QFile notes(folder + QStringLiteral("/notes.txt"));
    if (!notes.open(QIODevice::WriteOnly) || notes.write("last week's run\n") < 0)
        return {};
    notes.close();
    // A mode narrower than the default, so that a later tree comparison also proves the restored
    // file kept its own permissions, not only its bytes.
    notes.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    QFile track(folder + QStringLiteral("/Disc 2/Film 1.aac"));
    // A 4096-byte file of one repeated byte in the subfolder, so that a restore which drops nested
    // content or truncates it is caught.
    if (!track.open(QIODevice::WriteOnly) || track.write(QByteArray(4096, '\x5a')) < 0)
        return {};
    track.close();
    // The snapshot is taken only after both files are closed, so it records their final sizes.
    return tree(folder);
}

// The hidden names a replacing run set aside beside `folder` and left there.
QStringList setAsideBeside(const QString &folder)
{
    // Looks in the parent folder for names of the form ".<folder name>.replaced-<anything>". For
    // "/s/No Trash" it lists the entries of "/s" that match ".No Trash.replaced-*". QDir::Hidden
    // is needed because these names begin with a dot.
    const QFileInfo info(folder);
    return QDir(info.path())
        .entryList({QLatin1Char('.') + info.fileName() + QStringLiteral(".replaced-*")},
                   QDir::AllEntries | QDir::Hidden | QDir::System);
}

// The user's Trash, inside the test's own root.
QString trashFolder()
{
    // Built from XDG_DATA_HOME as it is at call time. One test changes that variable for a while,
    // so this must not be cached.
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
}

} // namespace

// The shared set-up runs first. If it already failed there is no delegate to wire up, so the rest
// is skipped.
void SaveFlowTest::init()
{
    AppTestCase::init();
    if (QTest::currentTestFailed())
        return;
    // Each test gets its own bus, and the fake file manager registers on that bus's service. Calls
    // from the app therefore reach the fake and never a real desktop file manager.
    bus_ = std::make_unique<PrivateBus>();
    QVERIFY(bus_->isValid());
    fileManager_ = std::make_unique<FakeFileManager>(bus_->service());
    QVERIFY(fileManager_->isRegistered());
    // The reveal is given the bus client and a fallback that only records the folder and reports
    // success. `openedFolders_` is cleared so that what one test records cannot show up in the
    // next.
    openedFolders_.clear();
    delegate_->setFileManagerReveal(FileManagerReveal(bus_->client(), [this](const QUrl &folder) {
        openedFolders_.append(folder);
        return true;
    }));
}

// The order matters. The converter wrapper and the resources override must outlive the
// controller's last converter. The override is reset before the temporary resources folder it
// points at. The fake file manager is removed before the bus it is registered on.
void SaveFlowTest::cleanup()
{
    // The controller goes first: a run still going uses the resources and the bus.
    AppTestCase::cleanup();
    converter_.reset();
    resourcesOverride_.reset();
    resources_.reset();
    fileManager_.reset();
    bus_.reset();
}

// The save panel is always pointed at this test's scratch folder. `trigger` is whatever opens the
// panel: the button, the menu action, and so on.
QString SaveFlowTest::chooseFolder(const QString &name, const std::function<void()> &trigger)
{
    return chooseSaveFolder(*delegate_, scratch_->path(), name, trigger);
}

// Drives the panel onto a name that already exists and answers the question with Replace. The
// chosen path is read before `accept()`, because the panel can go away afterwards. If there is no
// panel or no question, an empty string comes back, and the caller's comparison with the expected
// folder then fails.
QString SaveFlowTest::replaceFolder(const QString &name)
{
    saveButton(*delegate_)->click();
    QPointer<SavePanel> panel = delegate_->savePanel();
    if (!panel)
        return {};
    panel->setDirectory(scratch_->path());
    panel->selectFile(name);
    const QString chosen = panel->chosenPath();
    panel->accept();
    QMessageBox *question = panel->replaceQuestion();
    if (!question)
        return {};
    buttonWithText(question, QStringLiteral("Replace"))->click();
    return chosen;
}

// The plain case: the panel is opened with the window's Save button.
QString SaveFlowTest::chooseFolder(const QString &name)
{
    return chooseFolder(name, [this] { saveButton(*delegate_)->click(); });
}

// Hands back whatever report the shared helper collects for the delegate's run. Every caller
// checks that it is present before reading it.
std::optional<ExtractionReport> SaveFlowTest::waitForRun()
{
    return test::waitForRun(*delegate_);
}

// Replaces any earlier wrapper, so each call starts from a fresh script, and returns the wrapper's
// log path. The bodies given here use $REAL to run the real converter and $LOG to append one line
// per start. Resetting `converter_` goes back to the plain converter.
QString SaveFlowTest::converterScriptFolder(const QString &body)
{
    converter_ = std::make_unique<ConverterScript>(body);
    return converter_->log();
}

// Despite the name, this gives each row's full `filePath`, in the order the list controller
// arranges them. Tests use it to check that a run neither drops nor reorders rows.
QStringList SaveFlowTest::fileNamesOfRows() const
{
    QStringList names;
    const QList<FileRow> rows = delegate_->fileListArrayController()->arrangedObjects();
    for (const FileRow &row : rows)
        names.append(row.filePath);
    return names;
}

// The mkv yields two tracks, the mp3 one, and the file without audio none, so three outputs come
// from two jobs.
void SaveFlowTest::saveWritesEveryTrackAndReportsTheFolder()
{
    QCOMPARE(intake({fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv")),
                     fixture(QStringLiteral("video-no-audio.mp4")), fixture(QStringLiteral("audio-only.mp3"))}),
             QStringList());
    const QStringList rowsBefore = fileNamesOfRows();

    QList<int> barValues;
    // Every value the bar takes is recorded, including the final reset, so the order of values can
    // be checked after the run.
    connect(delegate_->progressBar(), &QProgressBar::valueChanged, this, [&](int value) { barValues.append(value); });

    saveButton(*delegate_)->click();
    QPointer<SavePanel> panel = delegate_->savePanel();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->windowModality(), Qt::WindowModal);
    QCOMPARE(panel->parentWidget(), delegate_->window());
    QCOMPARE(panel->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(panel->labelText(QFileDialog::FileName), QStringLiteral("Create folded named:"));
    // Overwrite confirmation is left on, and the replace tests rely on it to ask before an
    // existing item is touched.
    QVERIFY(!panel->testOption(QFileDialog::DontConfirmOverwrite));
    QLineEdit *nameField = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameField);
    QCOMPARE(nameField->text(), QStringLiteral("Extracted Audio Files"));
    panel->setDirectory(scratch_->path());
    const QString folder = scratch_->filePath(QStringLiteral("Extracted Audio Files"));
    // The chosen path is the panel's directory joined with the default name in the field.
    QCOMPARE(panel->chosenPath(), folder);
    panel->accept();
    // The panel is deleted once it is accepted, and the QPointer goes null when that happens.
    QTRY_VERIFY_WITH_TIMEOUT(!panel, eventWaitMs);

    // Running: the sheet is up with its title and Cancel.
    QVERIFY(delegate_->isExtractionRunning());
    QVERIFY(delegate_->progressWindow()->isVisible());
    QCOMPARE(delegate_->progressTitle()->text(), QStringLiteral("Extracting Audio..."));
    QVERIFY(delegate_->progressCancel()->isVisibleTo(delegate_->progressWindow()));

    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->succeeded());
    // Outputs are named "<base> <track number>.<extension>". The mkv's first audio track is AAC
    // and its second AC-3, which gives "1.aac" and "2.ac3". The mp3 becomes "audio-only 1.mp3".
    QCOMPARE(folderEntries(folder),
             (QStringList{QStringLiteral("audio-only 1.mp3"), QStringLiteral("mkv-h264-aac-ac3-subs 1.aac"),
                          QStringLiteral("mkv-h264-aac-ac3-subs 2.ac3")}));
    for (const QString &name : folderEntries(folder))
        QVERIFY2(QFileInfo(QDir(folder).filePath(name)).size() > 0, qPrintable(name));

    // The bar filled once across both jobs and went back to 0 with the sheet.
    QVERIFY(!delegate_->progressWindow()->isVisible());
    QVERIFY(delegate_->progressCancel()->isHidden());
    // Only values between the first and the next-to-last are checked against their predecessor,
    // because the last is the reset to 0. For the values 10, 50, 100, 0 the loop checks 50 against
    // 10 and 100 against 50, then stops.
    QVERIFY(barValues.size() >= 2);
    QCOMPARE(barValues.last(), 0);
    for (qsizetype i = 1; i + 1 < barValues.size(); ++i)
        QVERIFY2(barValues[i] >= barValues[i - 1], qPrintable(QStringLiteral("bar went back at step %1").arg(i)));
    // The last value before the reset must be at least half, so the bar really advanced through
    // both jobs before it was cleared.
    QVERIFY(barValues[barValues.size() - 2] >= 50);

    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    QVERIFY(alert->isVisible());
    QCOMPARE(alert->windowModality(), Qt::WindowModal);
    QCOMPARE(alert->text(), QStringLiteral("Audio File(s) extracted sucessfully:\n") + folder);
    // The file without audio gave no job and is no file left out: it had nothing to choose.
    QCOMPARE(alert->informativeText(),
             QStringLiteral("3 track(s) from 2 file(s) written.\n\nQuestions?: support@tonvale.org"));
    QCOMPARE(alert->icon(), QMessageBox::Information);
    QCOMPARE(buttonTexts(alert), (QStringList{QStringLiteral("OK"), QStringLiteral("Show in Finder")}));

    // "Show in Finder" selects what the folder holds.
    buttonWithText(alert, QStringLiteral("Show in Finder"))->click();
    // The reveal goes out over D-Bus as an asynchronous call, so the test waits until the fake has
    // recorded it.
    QTRY_COMPARE_WITH_TIMEOUT(fileManager_->calls().size(), 1, eventWaitMs);
    QCOMPARE(fileManager_->calls().first().method, QStringLiteral("ShowItems"));
    // ShowItems is sent with the URI of every entry in the folder, not of the folder itself, so
    // the file manager selects the outputs.
    QCOMPARE(fileManager_->calls().first().uris, fileUris(folder, folderEntries(folder)));
    QTRY_VERIFY_WITH_TIMEOUT(!delegate_->currentAlert(), eventWaitMs);
    // The bus answered, so the fallback that records a folder was never used.
    QVERIFY(openedFolders_.isEmpty());

    // The rows are as they were, and Save from the menu runs again on them.
    QCOMPARE(fileNamesOfRows(), rowsBefore);
    // The second run starts from the menu action rather than the button, on the same rows. It must
    // produce the same names as the first run.
    const QString second = chooseFolder(QStringLiteral("Second"),
                                        [this] { actionNamed(*delegate_, "saveMenuAction")->trigger(); });
    QCOMPARE(second, scratch_->filePath(QStringLiteral("Second")));
    QVERIFY(waitForRun());
    QCOMPARE(folderEntries(second), folderEntries(folder));
    QVERIFY(delegate_->currentAlert());
    QCOMPARE(delegate_->currentAlert()->text(), QStringLiteral("Audio File(s) extracted sucessfully:\n") + second);
    // The OK button only closes the alert.
    buttonWithText(delegate_->currentAlert(), QStringLiteral("OK"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!delegate_->currentAlert(), eventWaitMs);
    // Calls from one connection arrive in order: had OK called the file manager, that
    // call would be recorded before this later one.
    QDBusMessage later = QDBusMessage::createMethodCall(FileManagerReveal::serviceName, FileManagerReveal::objectPath,
                                                        FileManagerReveal::interfaceName,
                                                        QStringLiteral("ShowItemProperties"));
    // The arguments only need to match the method's signature. The fake records the call whatever
    // they are.
    later << QStringList() << QString();
    bus_->client().asyncCall(later);
    QTRY_VERIFY_WITH_TIMEOUT(fileManager_->calls().last().method == QStringLiteral("ShowItemProperties"), eventWaitMs);
    // Two calls in all: the first reveal and the probe. Any call made by OK would have made this
    // three.
    QCOMPARE(fileManager_->calls().size(), 2);
}

void SaveFlowTest::existingItemIsReplacedOnlyAfterTheQuestion_data()
{
    // One row puts a file inside an existing folder of that name; the other row has a plain file
    // take the folder's place.
    QTest::addColumn<bool>("existingIsFolder");
    QTest::newRow("folder with files") << true;
    QTest::newRow("plain file") << false;
}

void SaveFlowTest::existingItemIsReplacedOnlyAfterTheQuestion()
{
    QFETCH(bool, existingIsFolder);
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.mp3"))}), QStringList());
    const QString folder = scratch_->filePath(QStringLiteral("Extracted Audio Files"));
    // In the plain-file case, the old item is the file at the folder's own path, so the run must
    // replace a file with a folder.
    const QString old = existingIsFolder ? folder + QStringLiteral("/old.txt") : folder;
    if (existingIsFolder)
        QVERIFY(QDir().mkpath(folder));
    // Opening a file for writing creates it empty, which is all this needs.
    QVERIFY(QFile(old).open(QIODevice::WriteOnly));

    // Saying no to the question leaves the panel up and the old item alone.
    saveButton(*delegate_)->click();
    QPointer<SavePanel> panel = delegate_->savePanel();
    QVERIFY(panel);
    panel->setDirectory(scratch_->path());
    panel->selectFile(QStringLiteral("Extracted Audio Files"));
    panel->accept();
    QPointer<QMessageBox> question = panel->replaceQuestion();
    QVERIFY(question);
    QVERIFY(question->isVisible());
    QVERIFY(question->text().contains(QStringLiteral("Extracted Audio Files")));
    // No run starts while the question is open. It starts only after Replace.
    QVERIFY(!delegate_->isExtractionRunning());
    question->button(QMessageBox::Cancel)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!question, eventWaitMs);
    // Cancelling the question returns to the panel, which is still up, so the user can pick
    // another name.
    QVERIFY(panel && panel->isVisible());
    QVERIFY(QFileInfo::exists(old));

    // Replacing it: the old item goes, the folder holds only the new files.
    panel->accept();
    question = panel->replaceQuestion();
    QVERIFY(question);
    buttonWithText(question, QStringLiteral("Replace"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!panel, eventWaitMs);
    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->succeeded());
    QVERIFY(QFileInfo(folder).isDir());
    // Only the new output is in the folder. For the folder row this proves old.txt did not survive
    // the replace.
    QCOMPARE(folderEntries(folder), QStringList{QStringLiteral("audio-only 1.mp3")});
    QCOMPARE(delegate_->currentAlert()->text(), QStringLiteral("Audio File(s) extracted sucessfully:\n") + folder);
}

void SaveFlowTest::replacedFolderGoesToTheTrashUnderItsOwnName()
{
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.mp3"))}), QStringList());
    // The name holds a percent sign, a space and an accented letter, so both the folder name in
    // the Trash and the percent-encoded path in the trashinfo file are tested.
    const QString folder = scratch_->filePath(QStringLiteral("Kept 100% \u00e9"));
    const QStringList old = makeOldFolder(folder);
    QVERIFY(!old.isEmpty());
    // The Trash starts empty, so the one entry found later is from this run. Qt reports success
    // when the folder does not exist yet.
    QVERIFY(QDir(trashFolder()).removeRecursively());

    QCOMPARE(replaceFolder(QFileInfo(folder).fileName()), folder);
    const auto report = waitForRun();
    QVERIFY(report && report->succeeded());
    // `replaced` is only dereferenced after the run succeeded, since a replacing run is expected
    // to fill it in.
    QCOMPARE(report->replaced->fate, ExtractionReport::Replaced::Fate::MovedToTrash);
    QCOMPARE(folderEntries(folder), QStringList{QStringLiteral("audio-only 1.mp3")});
    // Nothing is left behind under a hidden set-aside name once the move to the Trash has worked.
    QCOMPARE(setAsideBeside(folder), QStringList());

    // In the Trash whole, and restored to where it was, not under its hidden name.
    const QStringList trashed = folderEntries(trashFolder() + QStringLiteral("/files"));
    QCOMPARE(trashed, QStringList{QFileInfo(folder).fileName()});
    // The trashed folder has the same names, bytes and modes as the snapshot taken before the run.
    QCOMPARE(tree(trashFolder() + QStringLiteral("/files/") + trashed.first()), old);
    QFile info(trashFolder() + QStringLiteral("/info/") + trashed.first() + QStringLiteral(".trashinfo"));
    QVERIFY(info.open(QIODevice::ReadOnly));
    // The trashinfo Path line holds the original absolute path percent-encoded with '/' left as it
    // is. For example "%" becomes "%25" and a space becomes "%20", so a restore puts the folder
    // back under its visible name.
    QVERIFY(info.readAll().split('\n').contains("Path=" + QUrl::toPercentEncoding(folder, "/")));
    QCOMPARE(delegate_->currentAlert()->informativeText(),
             QStringLiteral("1 track(s) from 1 file(s) written.\n\nThe old folder was moved to the Trash.\n\n"
                            "Questions?: support@tonvale.org"));
}

void SaveFlowTest::replaceThatWritesNothingPutsTheOldFolderBack_data()
{
    QTest::addColumn<bool>("cancel");
    // Both ways of writing nothing: every job fails, or the user cancels during the run.
    QTest::newRow("every job fails") << false;
    QTest::newRow("cancelled mid-run") << true;
}

void SaveFlowTest::replaceThatWritesNothingPutsTheOldFolderBack()
{
    QFETCH(bool, cancel);
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.m4a"))}), QStringList());
    const QString folder = scratch_->filePath(QStringLiteral("Last Week"));
    const QStringList old = makeOldFolder(folder);
    QVERIFY(!old.isEmpty());
    // In the cancel row, the converter loops over its input in real time and never ends by itself.
    // In the other row, every job prints a complaint and exits with status 1.
    converterScriptFolder(cancel ? QStringLiteral("exec \"$REAL\" -stream_loop -1 -re \"$@\"")
                                 : QStringLiteral("echo 'no space left' >&2\nexit 1"));

    QCOMPARE(replaceFolder(QStringLiteral("Last Week")), folder);
    if (cancel) {
        // Cancel is clicked only once a converter process is seen, so the cancel comes in the
        // middle of the run and not before it starts.
        QTRY_VERIFY_WITH_TIMEOUT(!processesMentioning(folder).isEmpty(), runWaitMs);
        delegate_->progressCancel()->click();
    }
    const auto report = waitForRun();
    QVERIFY(report);
    QCOMPARE(report->cancelled, cancel);
    QCOMPARE(report->replaced->fate, ExtractionReport::Replaced::Fate::PutBack);
    // The old folder is back with the same names, bytes and modes. This includes notes.txt's
    // narrow mode and the subfolder's file.
    QCOMPARE(tree(folder), old);
    QCOMPARE(setAsideBeside(folder), QStringList());
    QVERIFY(delegate_->currentAlert());
    if (cancel) {
        QCOMPARE(delegate_->currentAlert()->text(), QStringLiteral("Cancelled: nothing was kept"));
        QCOMPARE(delegate_->currentAlert()->informativeText(),
                 QStringLiteral("No file of this run was kept. The old folder is back in its place, as it was."));
        return;
    }
    // Only the end is checked, because the informative text first lists the failed files.
    QVERIFY(delegate_->currentAlert()->informativeText().endsWith(
        QStringLiteral("The old folder was kept, nothing was written.\n\nQuestions?: support@tonvale.org")));
}

void SaveFlowTest::withoutATrashTheUserIsAskedBeforeDeleting_data()
{
    // The two answers to the delete question. Delete removes the set-aside folder; Cancel keeps it
    // under its hidden name.
    QTest::addColumn<bool>("deleteIt");
    QTest::newRow("Delete") << true;
    QTest::newRow("Cancel keeps it") << false;
}

void SaveFlowTest::withoutATrashTheUserIsAskedBeforeDeleting()
{
    QFETCH(bool, deleteIt);
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.mp3"))}), QStringList());
    const QString folder = scratch_->filePath(QStringLiteral("No Trash"));
    const QStringList old = makeOldFolder(folder);
    QVERIFY(!old.isEmpty());
    // A data folder under a plain file: no Trash can be made there.
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    // The guard puts XDG_DATA_HOME back if a check fails before the variable is restored by hand
    // below.
    auto restore = qScopeGuard([data] { qputenv("XDG_DATA_HOME", data); });
    // XDG_DATA_HOME is pointed at a path below a plain file, so no Trash folder can be created
    // there, and moving to the Trash fails.
    qputenv("XDG_DATA_HOME",
            QFile::encodeName(writeFile(*scratch_, QStringLiteral("plain"), "x") + QStringLiteral("/data")));

    QCOMPARE(replaceFolder(QStringLiteral("No Trash")), folder);
    // The question comes up only after the new output is written and the move to the Trash has
    // failed, so a run-length timeout is used.
    QTRY_VERIFY_WITH_TIMEOUT(delegate_->deleteReplacedQuestion(), runWaitMs);
    // The Trash attempt is over once the question is up, so the real value is restored now, by
    // hand, and the guard has nothing left to do.
    restore.dismiss();
    qputenv("XDG_DATA_HOME", data);
    QPointer<QMessageBox> question = delegate_->deleteReplacedQuestion();
    QCOMPARE(question->text(), QStringLiteral("The old \u201cNo Trash\u201d could not be moved to the Trash."));
    const QStringList setAside = setAsideBeside(folder);
    // While the question is open, the old folder exists exactly once, under its hidden set-aside
    // name.
    QCOMPARE(setAside.size(), 1);
    // Cancel is the default button, so pressing Enter keeps the old folder rather than deleting
    // it.
    QCOMPARE(question->defaultButton(), question->button(QMessageBox::Cancel));

    // The run ends only after the question is answered, so the report is taken from the finished
    // signal's first argument.
    QSignalSpy finished(delegate_.get(), &AppDelegate::extractionFinished);
    if (deleteIt)
        buttonWithText(question, QStringLiteral("Delete"))->click();
    else
        question->button(QMessageBox::Cancel)->click();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, eventWaitMs);
    const auto report = finished.first().first().value<ExtractionReport>();
    // The new output is written whatever the answer is.
    QCOMPARE(folderEntries(folder), QStringList{QStringLiteral("audio-only 1.mp3")});
    const QString shown = delegate_->currentAlert()->informativeText();
    if (deleteIt) {
        QCOMPARE(report.replaced->fate, ExtractionReport::Replaced::Fate::Deleted);
        QCOMPARE(setAsideBeside(folder), QStringList());
        QCOMPARE(shown,
                 QStringLiteral("1 track(s) from 1 file(s) written.\n\nThe old folder was deleted.\n\n"
                                "Questions?: support@tonvale.org"));
    } else {
        QCOMPARE(report.replaced->fate, ExtractionReport::Replaced::Fate::SetAside);
        // With Cancel, the same hidden entry stays and still holds the old tree. The alert gives
        // that hidden name in quotes.
        QCOMPARE(setAsideBeside(folder), setAside);
        QCOMPARE(tree(scratch_->filePath(setAside.first())), old);
        QCOMPARE(shown,
                 QStringLiteral("1 track(s) from 1 file(s) written.\n\nThe old folder was kept as \u201c%1\u201d "
                                "beside the new one.\n\nQuestions?: support@tonvale.org")
                     .arg(setAside.first()));
    }
}

void SaveFlowTest::saveIsOfferedOnlyWithAChosenTrack_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("untickAll");
    // Three cases with nothing to write: no rows at all, one row without audio, and rows whose
    // tracks are all unticked.
    QTest::newRow("empty list") << QStringList() << false;
    QTest::newRow("only a file without audio") << QStringList{fixture(QStringLiteral("video-no-audio.mp4"))} << false;
    QTest::newRow("every track unticked")
        << QStringList{fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv")), fixture(QStringLiteral("audio-only.mp3"))}
        << true;
}

void SaveFlowTest::saveIsOfferedOnlyWithAChosenTrack()
{
    // A save that would write nothing is not offered: no empty folder, no "success".
    QFETCH(QStringList, files);
    QFETCH(bool, untickAll);
    if (!files.isEmpty())
        QCOMPARE(intake(files), QStringList());
    FileListModel *list = delegate_->fileListArrayController();
    if (untickAll)
        list->chooseTracksByLanguage([](const QString &) { return true; }, false);
    QAction *menu = actionNamed(*delegate_, "saveMenuAction");
    QAction *toolBar = actionNamed(*delegate_, "saveToolBarAction");
    QVERIFY(!saveButton(*delegate_)->isEnabled());
    QVERIFY(!menu->isEnabled());
    QVERIFY(!toolBar->isEnabled());
    // The slot is called directly, as a shortcut would call it. It must open no panel and start no
    // run while nothing is chosen.
    delegate_->saveMenuBTNClicked(); // a shortcut that got through anyway does nothing
    QVERIFY(!delegate_->savePanel());
    QVERIFY(!delegate_->isExtractionRunning());
    if (!untickAll)
        return;

    // One track ticked again: Save comes back, and the file still left out is named.
    list->chooseAudioTrack(0, 1, true);
    QVERIFY(saveButton(*delegate_)->isEnabled() && menu->isEnabled() && toolBar->isEnabled());
    const QString folder = chooseFolder(QStringLiteral("One Track"));
    const auto report = waitForRun();
    QVERIFY(report && report->succeeded());
    QCOMPARE(folderEntries(folder), QStringList{QStringLiteral("mkv-h264-aac-ac3-subs 2.ac3")});
    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    QCOMPARE(alert->text(), QStringLiteral("Audio File(s) extracted sucessfully:\n") + folder);
    // The mp3 still has no track chosen, so it is named as skipped and not counted: one track from
    // one file.
    QCOMPARE(alert->informativeText(),
             QStringLiteral("1 track(s) from 1 file(s) written.\n\n"
                            "Skipped, no track chosen: audio-only.mp3\n\n"
                            "Questions?: support@tonvale.org"));
    // Unticking the last chosen track takes Save away again.
    alert->close();
    list->chooseAudioTrack(0, 1, false);
    QVERIFY(!saveButton(*delegate_)->isEnabled());
}

void SaveFlowTest::cancelDuringTheSecondOfThreeJobsRemovesTheFolder()
{
    QStringList inputs;
    // Three copies under their own names, so the wrapper can tell the second job from the others
    // by its arguments.
    for (const QString &name : {QStringLiteral("one.m4a"), QStringLiteral("two.m4a"), QStringLiteral("three.m4a")})
        inputs.append(copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), name));
    QCOMPARE(intake(inputs), QStringList());
    const QStringList rowsBefore = fileNamesOfRows();

    // The converter reads its input in real time; the second job's goes round its input
    // until it is stopped, so the run is still inside that job however slow the machine.
    const QString log = converterScriptFolder(
        QStringLiteral("echo \"$*\" >> \"$LOG\"\n"
                       "case \"$*\" in *two.m4a*) exec \"$REAL\" -stream_loop -1 -re \"$@\";; esac\n"
                       "exec \"$REAL\" -re \"$@\""));
    const QString folder = chooseFolder(QStringLiteral("Cancelled Run"));
    QVERIFY(delegate_->isExtractionRunning());

    // Into the second job's slice of the bar, past its start: its converter is running.
    QTRY_VERIFY_WITH_TIMEOUT(delegate_->progressBar()->value() >= 34, runWaitMs);
    QVERIFY(delegate_->progressBar()->value() < 67);
    // By now the first job's output is on disk, and the cancel must remove it along with the
    // folder.
    QVERIFY(folderEntries(folder).contains(QStringLiteral("one 1.aac")));
    QVERIFY(!processesMentioning(folder).isEmpty());

    delegate_->progressCancel()->click();
    // The flag is set at once, when Cancel is clicked, before the run has wound down.
    QCOMPARE(delegate_->isProcessCancelledByUser(), std::optional<bool>(true));
    QVERIFY(delegate_->progressWindow()->isVisible()); // the end of the run takes the sheet down
    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->cancelled);

    // The folder is gone even though the first job had finished writing into it.
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(delegate_->currentAlert());
    QCOMPARE(delegate_->currentAlert()->text(), QStringLiteral("Cancelled: nothing was kept"));
    QVERIFY(!delegate_->progressWindow()->isVisible());
    QCOMPARE(delegate_->progressBar()->value(), 0);
    QCOMPARE(processesMentioning(folder), QStringList());
    QFile runs(log);
    QVERIFY(runs.open(QIODevice::ReadOnly));
    // The wrapper logs a line before each exec, so two lines mean exactly two converters started.
    QCOMPARE(runs.readAll().count('\n'), 2); // the third job never started

    // The rows stay, and the next Save runs them all with the plain converter.
    QCOMPARE(fileNamesOfRows(), rowsBefore);
    delegate_->currentAlert()->accept();
    // Dropping the wrapper returns Save to the plain converter, so the next run completes at
    // normal speed.
    converter_.reset();
    const QString again = chooseFolder(QStringLiteral("After Cancel"));
    const auto second = waitForRun();
    QVERIFY(second);
    QVERIFY(second->succeeded());
    // All three rows are written in the next run, including the one whose job was cancelled before
    // it started.
    QCOMPARE(folderEntries(again),
             (QStringList{QStringLiteral("one 1.aac"), QStringLiteral("three 1.aac"), QStringLiteral("two 1.aac")}));
}

void SaveFlowTest::cancelBeforeTheFirstJobLeavesNoFolder()
{
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.m4a")), fixture(QStringLiteral("audio-only.mp3"))}),
             QStringList());
    // Each converter reads its input in real time, so the first job cannot finish before Cancel is
    // clicked.
    converterScriptFolder(QStringLiteral("exec \"$REAL\" -re \"$@\""));
    // Cancel in the same turn of the event loop as the panel's answer: the runner's
    // worker has at most reached its first converter.
    saveButton(*delegate_)->click();
    SavePanel *panel = delegate_->savePanel();
    QVERIFY(panel);
    panel->setDirectory(scratch_->path());
    panel->selectFile(QStringLiteral("Never Written"));
    // The path is read before `accept()`, because the panel can be deleted afterwards.
    const QString folder = panel->chosenPath();
    panel->accept();
    QVERIFY(delegate_->isExtractionRunning());
    // Clicked right after the panel's answer, in the same turn of the event loop, with no wait in
    // between.
    delegate_->progressCancel()->click();

    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->cancelled);
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(delegate_->currentAlert());
    QCOMPARE(delegate_->currentAlert()->text(), QStringLiteral("Cancelled: nothing was kept"));
    QVERIFY(!delegate_->progressWindow()->isVisible());
    QCOMPARE(processesMentioning(folder), QStringList());
}

void SaveFlowTest::closingTheApplicationMidRunStopsTheConverter()
{
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.m4a"))}), QStringList());
    // The converter goes round its input until it is stopped: the run is still going
    // when the test looks.
    converterScriptFolder(QStringLiteral("exec \"$REAL\" -stream_loop -1 -re \"$@\""));
    // Nothing is asked here, because the folder does not exist yet.
    const QString folder = chooseFolder(QStringLiteral("Closed Mid-Run"));
    QTRY_VERIFY_WITH_TIMEOUT(!processesMentioning(folder).isEmpty(), runWaitMs);

    // The controller goes with the window: no converter outlives it, no half-written folder stays.
    delegate_.reset();
    QCOMPARE(processesMentioning(folder), QStringList());
    QVERIFY(!QFileInfo::exists(folder));
}

void SaveFlowTest::failedJobIsNamedWithTheConverterComplaint()
{
    const QString good = copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("keep.m4a"));
    const QString bad = copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("refused.mp3"));
    QCOMPARE(intake({good, bad}), QStringList());
    // The refused file's converter writes two lines to stderr and exits with status 1. Every other
    // file goes to the real converter.
    converterScriptFolder(QStringLiteral("case \"$*\" in *refused.mp3*)\n"
                                         "  echo 'Stream #0:0: some detail' >&2\n"
                                         "  echo 'refused.mp3: Invalid data found when processing input' >&2\n"
                                         "  exit 1;;\n"
                                         "esac\n"
                                         "exec \"$REAL\" \"$@\""));
    const QString folder = chooseFolder(QStringLiteral("Partly"));
    const auto report = waitForRun();
    QVERIFY(report);
    QCOMPARE(report->failedJobs.size(), 1);

    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    QCOMPARE(alert->icon(), QMessageBox::Warning);
    QCOMPARE(alert->text(), QStringLiteral("1 audio file(s) extracted to:\n") + folder);
    // Each reason line is the input's file name followed by the converter's last stderr line. That
    // is why "refused.mp3" appears twice. The earlier stderr line is left out of this text.
    QCOMPARE(alert->informativeText(),
             QStringLiteral("These file(s) could not be converted:\n"
                            "refused.mp3: refused.mp3: Invalid data found when processing input\n"
                            "The tracks of these file(s) were not written.\n\n"
                            "Questions?: support@tonvale.org"));
    // The detailed text holds the full input path and the whole complaint, including the line the
    // summary dropped.
    QVERIFY(alert->detailedText().contains(bad));
    QVERIFY(alert->detailedText().contains(QStringLiteral("Stream #0:0: some detail")));
    QCOMPARE(folderEntries(folder), QStringList{QStringLiteral("keep 1.aac")});

    QAbstractButton *show = buttonWithText(alert, QStringLiteral("Show in Finder"));
    QVERIFY(show);
    show->click();
    QTRY_COMPARE_WITH_TIMEOUT(fileManager_->calls().size(), 1, eventWaitMs);
    // Only the written file is revealed. Nothing of the failed job's output is listed.
    QCOMPARE(fileManager_->calls().first().uris, fileUris(folder, {QStringLiteral("keep 1.aac")}));
}

void SaveFlowTest::failedJobsLeaveNoPartialFileOrNameIt()
{
    const QString good = copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("keep.m4a"));
    const QString killed = copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("killed.mp3"));
    const QString stuck = copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("stuck.mp3"));
    // The input's bytes are kept so the test can later show that cutting short and removing the
    // output left the input alone.
    QFile input(killed);
    QVERIFY(input.open(QIODevice::ReadOnly));
    const QByteArray killedBefore = input.readAll();
    input.close();
    QCOMPARE(intake({good, killed, stuck}), QStringList());
    // One converter writes its file, cuts it short and is killed, as the out-of-memory
    // killer does; another leaves a folder with something in it where its file should
    // be, which is not removed as a file would be.
    converterScriptFolder(
        QStringLiteral("for last; do :; done\n"
                       "case \"$*\" in\n"
                       "  *killed.mp3*) \"$REAL\" \"$@\" 2>/dev/null; truncate -s 100 \"$last\"; kill -9 $$;;\n"
                       "  *stuck.mp3*) mkdir \"$last\"; touch \"$last/part\"\n"
                       "    echo 'stuck 1.mp3: Is a directory' >&2; exit 1;;\n"
                       "esac\n"
                       "exec \"$REAL\" \"$@\""));
    const QString folder = chooseFolder(QStringLiteral("Cut Short"));
    const auto report = waitForRun();
    QVERIFY(report);
    // Only the good job's file counts as written, even though the killed job's output existed for
    // a moment.
    QCOMPARE(report->writtenFiles, QStringList{folder + QStringLiteral("/keep 1.aac")});
    QCOMPARE(report->failedJobs.size(), 2);

    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    QCOMPARE(alert->icon(), QMessageBox::Warning);
    QCOMPARE(alert->text(), QStringLiteral("1 audio file(s) extracted to:\n") + folder);
    // The killed job gets a reason line naming the signal, because it has no stderr to quote. The
    // stuck job's leftover folder is listed as an incomplete file that could not be removed.
    QCOMPARE(
        alert->informativeText(),
        QStringLiteral("These file(s) could not be converted:\n"
                       "killed.mp3: The converter was stopped by a signal before it finished.\n"
                       "stuck.mp3: stuck 1.mp3: Is a directory\n"
                       "The tracks of these file(s) were not written; these incomplete file(s) could not be removed:\n"
                       "stuck 1.mp3\n\n"
                       "Questions?: support@tonvale.org"));
    // Nothing of the killed file's output is left; the user's input is as it was.
    QCOMPARE(folderEntries(folder), QStringList({QStringLiteral("keep 1.aac"), QStringLiteral("stuck 1.mp3")}));
    QVERIFY(input.open(QIODevice::ReadOnly));
    QCOMPARE(input.readAll(), killedBefore);
}

void SaveFlowTest::missingConverterIsReportedAsAWarning()
{
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.mp3"))}), QStringList());
    // The resources are copied without "creator", and the override points the app at the copy, so
    // the converter cannot be found when Save starts.
    resources_ = std::make_unique<QTemporaryDir>();
    copyResourcesWithout(*resources_, {QStringLiteral("creator")});
    resourcesOverride_ = std::make_unique<ResourcesOverride>(resources_->path());

    const QString folder = chooseFolder(QStringLiteral("No Converter"));
    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->setupError);
    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    QCOMPARE(alert->icon(), QMessageBox::Warning);
    QCOMPARE(alert->text(), QStringLiteral("No audio was extracted."));
    // The informative text starts with the setup error's own text and names the missing "creator".
    QVERIFY(alert->informativeText().startsWith(report->setupError->text()));
    QVERIFY(alert->informativeText().contains(QStringLiteral("creator")));
    // No reveal button and no folder, because nothing was written and no folder was created.
    QVERIFY(!buttonWithText(alert, QStringLiteral("Show in Finder")));
    QVERIFY(!QFileInfo::exists(folder));
}

void SaveFlowTest::saveIsUnavailableDuringIntakeAndRun()
{
    QPushButton *button = saveButton(*delegate_);
    QAction *menu = actionNamed(*delegate_, "saveMenuAction");
    QAction *toolBar = actionNamed(*delegate_, "saveToolBarAction");
    // The menu action carries the platform's standard Save shortcut.
    QCOMPARE(menu->shortcut(), QKeySequence(QKeySequence::Save));
    const auto available = [&] { return button->isEnabled() && menu->isEnabled() && toolBar->isEnabled(); };
    const auto unavailable = [&] { return !button->isEnabled() && !menu->isEnabled() && !toolBar->isEnabled(); };
    // Nothing listed yet, so nothing to save.
    QVERIFY(unavailable());

    QSignalSpy intakeDone(delegate_.get(), &AppDelegate::intakeFinished);
    // `addFiles` starts an intake that runs on after the call returns. Save stays unavailable
    // until it finishes.
    delegate_->addFiles({QUrl::fromLocalFile(fixture(QStringLiteral("audio-only.m4a")))});
    QVERIFY(unavailable());
    delegate_->saveMenuBTNClicked(); // a shortcut that got through anyway does nothing
    QVERIFY(!delegate_->savePanel());
    QVERIFY(intakeDone.wait(intakeWaitMs));
    QVERIFY(available());

    // Reading the input in real time keeps the run going while availability is checked.
    converterScriptFolder(QStringLiteral("exec \"$REAL\" -re \"$@\""));
    const QString folder = chooseFolder(QStringLiteral("Busy"));
    QVERIFY(delegate_->isExtractionRunning());
    QVERIFY(unavailable());
    delegate_->saveBTNClicked();
    QVERIFY(!delegate_->savePanel());
    // Files dropped during the run wait for it instead of taking over its sheet.
    delegate_->addFiles({QUrl::fromLocalFile(fixture(QStringLiteral("audio-only.mp3")))});
    QVERIFY(!delegate_->isIntakeRunning());
    QCOMPARE(delegate_->progressTitle()->text(), QStringLiteral("Extracting Audio..."));
    QVERIFY(delegate_->progressCancel()->isVisibleTo(delegate_->progressWindow()));

    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->succeeded());
    QCOMPARE(folderEntries(folder), QStringList{QStringLiteral("audio-only 1.aac")});
    // The held intake runs once the run ends, adding a second row, and then Save is available
    // again.
    QVERIFY(intakeDone.wait(intakeWaitMs));
    QCOMPARE(delegate_->fileListArrayController()->rowCount(), 2);
    QVERIFY(available());
}

void SaveFlowTest::modeTraceLineIsPrintedForEveryJob()
{
    QCOMPARE(intake({fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv")),
                     fixture(QStringLiteral("video-no-audio.mp4")), fixture(QStringLiteral("audio-only.mp3"))}),
             QStringList());
    // One pass in copy mode, then one in convert mode. Each pass picks its mode before opening the
    // panel.
    for (const bool mp3 : {false, true}) {
        (mp3 ? delegate_->convertModeRadio() : delegate_->copyModeRadio())->click();
        // Output is captured while the optional holds a value. The text is read as soon as the
        // panel is accepted, before waiting for the run, so it holds only what was printed when
        // the jobs were built.
        std::optional<CapturedOutput> printed(std::in_place);
        const QString folder = chooseFolder(mp3 ? QStringLiteral("As MP3") : QStringLiteral("As Copies"));
        const QString trace = printed->text();
        printed.reset();
        QVERIFY(waitForRun());
        // Two files have audio: one line each, in the mode the jobs were built in.
        QCOMPARE(trace, mp3 ? QStringLiteral("true\ntrue\n") : QStringLiteral("false\nfalse\n"));
        delegate_->currentAlert()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!delegate_->currentAlert(), eventWaitMs);
    }
}

void SaveFlowTest::preferencesAreStoredAndReadWhenSaveStarts()
{
    // Cleared settings give the defaults: 0 jobs at once, shown as "Automatic", and single pass
    // off.
    QSettings().clear();
    QCOMPARE(Preferences::read().jobsAtOnce, 0);
    QCOMPARE(Preferences::read().singlePass, false);

    // The menu item and its shortcut open the dialog, which shows what is stored.
    QAction *action = delegate_->preferencesAction();
    QVERIFY(action);
    QVERIFY(!action->shortcut().isEmpty());
    QMenu *editMenu = delegate_->window()->findChild<QMenu *>(QStringLiteral("editMenu"));
    QVERIFY(editMenu);
    QVERIFY(editMenu->actions().contains(action));
    delegate_->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(delegate_->window()));
    QTest::keySequence(delegate_->window(), action->shortcut());
    QTRY_VERIFY_WITH_TIMEOUT(delegate_->preferencesWindow(), eventWaitMs);
    QPointer<PreferencesDialog> dialog = delegate_->preferencesWindow();
    QCOMPARE(dialog->jobsAtOnceBox()->currentText(), QStringLiteral("Automatic"));
    // One "Automatic" entry plus two entries per ideal thread. With 4 threads that makes 9
    // entries.
    QCOMPARE(dialog->jobsAtOnceBox()->count(), 1 + 2 * QThread::idealThreadCount());
    QVERIFY(!dialog->singlePassBox()->isChecked());
    QCOMPARE(dialog->singlePassBox()->text(), QStringLiteral("Read each file once (faster)"));

    // Cancel stores nothing; OK stores the choice.
    dialog->jobsAtOnceBox()->setCurrentIndex(dialog->jobsAtOnceBox()->findData(2));
    dialog->singlePassBox()->setChecked(true);
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, eventWaitMs);
    // The choice made before Cancel was not stored.
    QCOMPARE(Preferences::read().jobsAtOnce, 0);
    action->trigger();
    dialog = delegate_->preferencesWindow();
    QVERIFY(dialog);
    dialog->jobsAtOnceBox()->setCurrentIndex(dialog->jobsAtOnceBox()->findData(2));
    dialog->singlePassBox()->setChecked(true);
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, eventWaitMs);
    // OK stores under the keys JobsAtOnce and SinglePass, and a dialog opened later shows the
    // stored values.
    QCOMPARE(QSettings().value(QStringLiteral("JobsAtOnce")).toInt(), 2);
    QCOMPARE(QSettings().value(QStringLiteral("SinglePass")).toBool(), true);
    action->trigger();
    QVERIFY(delegate_->preferencesWindow());
    QCOMPARE(delegate_->preferencesWindow()->jobsAtOnceBox()->currentText(), QStringLiteral("2"));
    QVERIFY(delegate_->preferencesWindow()->singlePassBox()->isChecked());
    delegate_->preferencesWindow()->reject();

    // The next Save reads them: each input named once, and two converters side by
    // side (the first waits for the second to start, which one at a time never does).
    QCOMPARE(intake({fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv")), fixture(QStringLiteral("audio-only.mp3"))}),
             QStringList());
    // The mkv job polls for up to 600 times 0.1 s, which is 60 s, until the log holds two lines.
    // If it never does, it touches the ".alone" marker. With two jobs at once the mp3 job logs in
    // the meantime; one at a time, the mkv job would time out alone.
    const QString log = converterScriptFolder(
        QStringLiteral("echo \"$*\" >> \"$LOG\"\n"
                       "case \"$*\" in *mkv-h264*) n=0; while [ $(wc -l < \"$LOG\") -lt 2 ] && [ $n -lt 600 ]; do "
                       "sleep 0.1; n=$((n+1)); done\n"
                       "  [ $(wc -l < \"$LOG\") -ge 2 ] || touch \"$LOG.alone\";; esac\n"
                       "exec \"$REAL\" \"$@\""));
    const QString folder = chooseFolder(QStringLiteral("With Preferences"));
    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->succeeded());
    QCOMPARE(folderEntries(folder),
             (QStringList{QStringLiteral("audio-only 1.mp3"), QStringLiteral("mkv-h264-aac-ac3-subs 1.aac"),
                          QStringLiteral("mkv-h264-aac-ac3-subs 2.ac3")}));
    QFile runs(log);
    QVERIFY(runs.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = runs.readAll().split('\n');
    QVERIFY(lines.size() >= 2);
    // With single pass on, each logged run names exactly one input, so the mkv's two tracks come
    // from one read of the file.
    for (const QByteArray &line : lines) {
        if (!line.isEmpty())
            QCOMPARE(line.count("-i "), 1);
    }
    // Each input was converted by one converter run. (Which of two converters started
    // side by side logs first is up to the system, so the order of the lines is not.)
    const auto runsOf = [&lines](const char *input) {
        return std::count_if(lines.begin(), lines.end(),
                             [input](const QByteArray &line) { return line.contains(input); });
    };
    // The mkv gives two output files from one converter run.
    QCOMPARE(runsOf("mkv-h264"), 1);
    QCOMPARE(runsOf("audio-only.mp3"), 1);
    QVERIFY2(!QFile::exists(log + QStringLiteral(".alone")), "the converters never ran side by side");
}

namespace {

// Picks the entry of a menu whose text is `text`, as a click in its open list does.
bool pick(QComboBox *menu, const QString &text)
{
    const int index = menu->findText(text);
    if (index < 0)
        return false;
    menu->setCurrentIndex(index);
    Q_EMIT menu->activated(index);
    return true;
}

QStringList itemTexts(const QComboBox *menu)
{
    QStringList texts;
    for (int i = 0; i < menu->count(); ++i)
        texts.append(menu->itemText(i));
    return texts;
}

} // namespace

void SaveFlowTest::formatMenusAreStoredAndReadWhenSaveStarts()
{
    // Every preset is a quality its format takes, or its default.
    for (const OutputFormat &row : OutputFormat::all()) {
        for (const FormatMenus::Preset &preset : FormatMenus::presets(row.id))
            QVERIFY2(preset.quality.isEmpty() || row.readQuality(preset.quality), qPrintable(preset.quality));
    }
    QComboBox *format = delegate_->formatMenu();
    QComboBox *quality = delegate_->qualityMenu();
    // Never written: copy, with MP3 waiting in the menu at the converter's defaults.
    QVERIFY(delegate_->copyModeRadio()->isChecked());
    QCOMPARE(
        itemTexts(format),
        (QStringList{QStringLiteral("Matroska audio (no re-encoding)"), QStringLiteral("MP3"), QStringLiteral("AAC"),
                     QStringLiteral("Opus"), QStringLiteral("FLAC"), QStringLiteral("WAV")}));
    QCOMPARE(format->currentText(), QStringLiteral("MP3"));
    QCOMPARE(itemTexts(quality),
             (QStringList{QStringLiteral("Converter default"), QStringLiteral("V0 (best VBR)"), QStringLiteral("V2"),
                          QStringLiteral("V5"), QStringLiteral("320 kb/s"), QStringLiteral("192 kb/s"),
                          QStringLiteral("128 kb/s")}));
    QVERIFY(!delegate_->tagFilesCheck()->isChecked());
    // No quality has been stored yet; only a change in the menu writes one.
    QVERIFY(QSettings().allKeys().filter(QStringLiteral("Quality")).isEmpty());

    // Picking a format converts to it; ForceMP3 stays the switch of copy and MP3.
    QVERIFY(pick(format, QStringLiteral("FLAC")));
    QVERIFY(delegate_->convertModeRadio()->isChecked());
    QCOMPARE(QSettings().value(QStringLiteral("ForceMP3")), QVariant(false));
    QCOMPARE(QSettings().value(QStringLiteral("ConvertFormat")), QVariant(QStringLiteral("flac")));
    QVERIFY(quality->isEnabled());
    QVERIFY(pick(quality, QStringLiteral("Level 8 (smaller)")));
    // Quality is stored per format under "Quality/<format id>". Level 8 is stored as "8".
    QCOMPARE(QSettings().value(QStringLiteral("Quality/flac")), QVariant(QStringLiteral("8")));
    // Formats that are not encoded take no quality.
    for (const QString &plain : {QStringLiteral("Matroska audio (no re-encoding)"), QStringLiteral("WAV")}) {
        QVERIFY(pick(format, plain));
        QVERIFY(!quality->isEnabled());
    }
    QVERIFY(pick(format, QStringLiteral("MP3")));
    QCOMPARE(QSettings().value(QStringLiteral("ForceMP3")), QVariant(true));
    QVERIFY(pick(quality, QStringLiteral("V2")));
    // Switching to copy clears ForceMP3 but leaves MP3 selected in the format menu.
    delegate_->copyModeRadio()->click();
    QCOMPARE(QSettings().value(QStringLiteral("ForceMP3")), QVariant(false));
    QCOMPARE(format->currentText(), QStringLiteral("MP3"));
    QVERIFY(pick(format, QStringLiteral("Opus")));
    // Opus has no stored quality, so it shows its own default.
    QCOMPARE(quality->currentText(), QStringLiteral("64 kb/s per channel"));
    delegate_->tagFilesCheck()->click();
    QCOMPARE(QSettings().value(QStringLiteral("TagFiles")), QVariant(true));

    // A later start shows each format's own quality, as stored.
    QVERIFY(pick(format, QStringLiteral("FLAC")));
    // Back on FLAC, the quality picked earlier for FLAC comes back, because each format keeps its
    // own.
    QCOMPARE(quality->currentText(), QStringLiteral("Level 8 (smaller)"));
    {
        // A new delegate reads the settings when it is built. It is destroyed at the end of the
        // block, before the run below.
        AppDelegate again;
        QVERIFY(again.convertModeRadio()->isChecked());
        QCOMPARE(again.formatMenu()->currentText(), QStringLiteral("FLAC"));
        QCOMPARE(again.qualityMenu()->currentText(), QStringLiteral("Level 8 (smaller)"));
        QVERIFY(again.tagFilesCheck()->isChecked());
    }

    // Save builds the jobs from the stored choice: FLAC at level 8, tagged, and the
    // run's alert counts no lossy track encoded again.
    QCOMPARE(intake({fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv"))}), QStringList());
    const QString folder = chooseFolder(QStringLiteral("As FLAC"));
    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->succeeded());
    QCOMPARE(
        folderEntries(folder),
        (QStringList{QStringLiteral("mkv-h264-aac-ac3-subs 1.flac"), QStringLiteral("mkv-h264-aac-ac3-subs 2.flac")}));
    // Tagged: the track number among the file's two audio tracks.
    QProcess sniffer;
    sniffer.start(QStringLiteral(TONVALE_TEST_BUILD_RESOURCES "/sniffer"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("format_tags=track"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                   folder + QStringLiteral("/mkv-h264-aac-ac3-subs 2.flac")});
    QVERIFY(sniffer.waitForFinished());
    // The sniffer prints the track tag as "track/total". The second of the file's two audio tracks
    // gives "2/2".
    QCOMPARE(sniffer.readAllStandardOutput().trimmed(), QByteArray("2/2"));
    // FLAC is lossless, so the alert says nothing about lossy tracks being encoded again.
    QVERIFY(!delegate_->currentAlert()->informativeText().contains(QStringLiteral("lossy")));
    delegate_->currentAlert()->close();
    QTRY_VERIFY_WITH_TIMEOUT(!delegate_->currentAlert(), eventWaitMs);

    // Opus from AAC and AC-3: both tracks lose sound again, and the alert says so.
    QVERIFY(pick(format, QStringLiteral("Opus")));
    const QString opus = chooseFolder(QStringLiteral("As Opus"));
    QVERIFY(waitForRun());
    QCOMPARE(
        folderEntries(opus),
        (QStringList{QStringLiteral("mkv-h264-aac-ac3-subs 1.opus"), QStringLiteral("mkv-h264-aac-ac3-subs 2.opus")}));
    // The AAC track and the AC-3 track are both lossy sources encoded to Opus, so the alert opens
    // with the text for two tracks.
    QVERIFY(delegate_->currentAlert()->informativeText().startsWith(ReportText::lossyToLossyText(2)));
}

void SaveFlowTest::splitAtChaptersIsRememberedAndSplitsTheSave()
{
    QCheckBox *split = delegate_->splitChaptersCheck();
    QVERIFY(!split->isChecked());
    // A real mouse click toggles the box, and the new state is stored at once.
    QTest::mouseClick(split, Qt::LeftButton);
    QCOMPARE(QSettings().value(QStringLiteral("SplitChapters")), QVariant(true));
    {
        AppDelegate again;
        QVERIFY(again.splitChaptersCheck()->isChecked());
    }

    // The track pane says how many chapters the selected file has, on a line that is
    // no track: it has no tick and cannot be chosen.
    QCOMPARE(intake({fixture(QStringLiteral("chapters/Concert.mp4")), fixture(QStringLiteral("ac3.mkv"))}),
             QStringList());
    TrackPane *pane = delegate_->trackPane();
    delegate_->fileListView()->selectRow(0);
    // The selected file shows its one track and a chapters line, which makes two top-level items.
    QTRY_COMPARE_WITH_TIMEOUT(pane->topLevelItemCount(), 2, eventWaitMs);
    const QTreeWidgetItem *chapters = pane->topLevelItem(1);
    QCOMPARE(chapters->text(TrackPane::numberColumn), QStringLiteral("3 chapters"));
    QVERIFY(!(chapters->flags() & (Qt::ItemIsUserCheckable | Qt::ItemIsSelectable)));
    // The current item stays on the track and never moves to the chapters line.
    QCOMPARE(pane->currentItem(), pane->topLevelItem(0));
    delegate_->fileListView()->selectRow(1);
    // The second file has no chapters, so it shows only its track line.
    QTRY_COMPARE_WITH_TIMEOUT(pane->topLevelItemCount(), 1, eventWaitMs);

    // Save splits the file with chapters and writes the other as it is.
    const QString folder = chooseFolder(QStringLiteral("Split"));
    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->succeeded());
    // Each chapter gets "<base> <track> - <two-digit chapter number>", followed by " <title>" when
    // it has one. The file without chapters is written whole.
    QCOMPARE(folderEntries(folder),
             (QStringList{QStringLiteral("Concert 1 - 01 Intro.aac"), QStringLiteral("Concert 1 - 02 Part-2.aac"),
                          QStringLiteral("Concert 1 - 03.aac"), QStringLiteral("ac3 1.ac3")}));

    // Unticked, the next Save writes whole tracks again.
    QTest::mouseClick(split, Qt::LeftButton);
    QCOMPARE(QSettings().value(QStringLiteral("SplitChapters")), QVariant(false));
    delegate_->currentAlert()->close();
    QTRY_VERIFY_WITH_TIMEOUT(!delegate_->currentAlert(), eventWaitMs);
    const QString whole = chooseFolder(QStringLiteral("Whole"));
    QVERIFY(waitForRun());
    // With splitting off, the same file gives a single "Concert 1.aac".
    QCOMPARE(folderEntries(whole), (QStringList{QStringLiteral("Concert 1.aac"), QStringLiteral("ac3 1.ac3")}));
}

void SaveFlowTest::loudnessMenuIsRememberedAndNamesTheTracksItHeldBack()
{
    QComboBox *format = delegate_->formatMenu();
    QComboBox *loudness = delegate_->loudnessMenu();
    QCOMPARE(itemTexts(loudness),
             (QStringList{QStringLiteral("As it is"), QStringLiteral("Broadcast (\u221223 LUFS)"),
                          QStringLiteral("Podcast (\u221216 LUFS)"), QStringLiteral("Streaming (\u221214 LUFS)")}));
    QCOMPARE(loudness->currentText(), QStringLiteral("As it is"));
    // Copying changes no sound: the menu takes no part until a format encodes.
    QVERIFY(delegate_->copyModeRadio()->isChecked());
    // In copy mode the menu is disabled. Picking FLAC switches to convert mode and enables it.
    QVERIFY(!loudness->isEnabled());
    QVERIFY(pick(format, QStringLiteral("FLAC")));
    QVERIFY(loudness->isEnabled());
    QVERIFY(pick(loudness, QStringLiteral("Streaming (\u221214 LUFS)")));
    // The choice is stored under a short id, and the stored target reads back as -14.
    QCOMPARE(QSettings().value(QStringLiteral("Loudness")), QVariant(QStringLiteral("streaming")));
    QCOMPARE(FormatMenus::stored().loudness, std::optional<double>(-14));
    QVERIFY(pick(format, QStringLiteral("Matroska audio (no re-encoding)")));
    QVERIFY(!loudness->isEnabled());
    // With a format that is not encoded, or in copy mode, the stored target reads as none, even
    // though the menu keeps its selection.
    QCOMPARE(FormatMenus::stored().loudness, std::nullopt);
    QVERIFY(pick(format, QStringLiteral("FLAC")));
    delegate_->copyModeRadio()->click();
    QVERIFY(!loudness->isEnabled());
    QCOMPARE(FormatMenus::stored().loudness, std::nullopt);
    delegate_->convertModeRadio()->click();
    QVERIFY(loudness->isEnabled());
    {
        AppDelegate again;
        // A new delegate shows the stored target, and the menu is enabled because the stored mode
        // converts.
        QCOMPARE(again.loudnessMenu()->currentText(), QStringLiteral("Streaming (\u221214 LUFS)"));
        QVERIFY(again.loudnessMenu()->isEnabled());
    }

    // Quiet noise with a click every half second cannot reach -14 LUFS: the alert
    // names its track with the level its peak let it reach.
    const QString peaky = scratch_->filePath(QStringLiteral("Peaky.flac"));
    QProcess converter;
    // Three seconds at 48 kHz, encoded to FLAC with the "creator" resource. It must exit with
    // status 0 before the file is used.
    converter.start(QStringLiteral(TONVALE_TEST_BUILD_RESOURCES "/creator"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("aevalsrc='0.01*(random(0)*2-1)+if(lt(mod(t,0.5),0.0005),0.9,0)':d=3:s=48000"),
                     QStringLiteral("-c:a"), QStringLiteral("flac"), peaky});
    QVERIFY(converter.waitForFinished() && converter.exitCode() == 0);
    QCOMPARE(intake({peaky}), QStringList());
    const QString folder = chooseFolder(QStringLiteral("Normalised"));
    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->succeeded());
    QCOMPARE(report->loudnessNotes.size(), 1);
    const ExtractionReport::LoudnessNote &note = report->loudnessNotes.at(0);
    QCOMPARE(note.outputPath, folder + QStringLiteral("/Peaky 1.flac"));
    // The peak stopped the gain short of the target, so the level reached is below -14.
    QCOMPARE(note.gain.limit, LoudnessGain::Limit::Peak);
    QVERIFY(note.gain.reached && *note.gain.reached < -14);
    QVERIFY(
        delegate_->currentAlert()->informativeText().contains(ReportText::loudnessText(report->loudnessNotes, folder)));
    // The level is written with the Unicode minus sign, as the menu's own texts are.
    QVERIFY(delegate_->currentAlert()->informativeText().contains(QStringLiteral("Peaky 1.flac: \u2212")));
}

void SaveFlowTest::cancelStopsEveryRunningConverter()
{
    // Two jobs at once, without single pass, so two of the three converters run together.
    Preferences{2, false}.write();
    QStringList inputs;
    for (const QString &name : {QStringLiteral("one.m4a"), QStringLiteral("two.m4a"), QStringLiteral("three.m4a")})
        inputs.append(copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), name));
    QCOMPARE(intake(inputs), QStringList());
    // Every converter goes round its input until it is stopped.
    const QString log = converterScriptFolder(QStringLiteral("echo \"$*\" >> \"$LOG\"\n"
                                                             "exec \"$REAL\" -stream_loop -1 -re \"$@\""));
    const QString folder = chooseFolder(QStringLiteral("Cancelled Side By Side"));
    // Counts the wrapper's log lines, one per converter started. Before the log exists it gives 0.
    const auto started = [&log] {
        QFile runs(log);
        return runs.open(QIODevice::ReadOnly) ? runs.readAll().count('\n') : 0;
    };
    // Both converters have started and logged it (a process seen before it has logged
    // could be stopped before it does).
    QTRY_COMPARE_WITH_TIMEOUT(started(), 2, runWaitMs);
    // The processes are counted only after both have logged, so Cancel cannot stop one before its
    // line is written.
    QTRY_COMPARE_WITH_TIMEOUT(processesMentioning(folder).size(), 2, runWaitMs);

    delegate_->progressCancel()->click();
    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->cancelled);
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(delegate_->currentAlert());
    QCOMPARE(delegate_->currentAlert()->text(), QStringLiteral("Cancelled: nothing was kept"));
    QVERIFY(!delegate_->progressWindow()->isVisible());
    QCOMPARE(processesMentioning(folder), QStringList());
    // Still two lines after the run, so the third job was not started after the cancel.
    QCOMPARE(started(), 2); // the third job never started
}

void SaveFlowTest::reportUnderParallelJobsKeepsJobOrder()
{
    // Three jobs at once, so all three converters run together.
    Preferences{3, false}.write();
    const QString first = copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("first.mp3"));
    const QString slow = copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("slow.m4a"));
    const QString last = copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("last.mp3"));
    QCOMPARE(intake({first, slow, last}), QStringList());
    // The first file's converter fails only once the last one has ended, so the
    // failure comes last in time but is reported in its place.
    converterScriptFolder(QStringLiteral(
        "case \"$*\" in\n"
        "  *first.mp3*) n=0; while [ ! -e \"$LOG.last\" ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done\n"
        "    echo 'first.mp3: Invalid data found when processing input' >&2; exit 1;;\n"
        "  *last.mp3*) \"$REAL\" \"$@\"; status=$?; touch \"$LOG.last\"; exit $status;;\n"
        "esac\n"
        "exec \"$REAL\" \"$@\""));
    const QString folder = chooseFolder(QStringLiteral("Side By Side"));
    const auto report = waitForRun();
    QVERIFY(report);
    // The written files come in job order, slow before last, whatever order they finished in.
    QCOMPARE(report->writtenFiles,
             (QStringList{folder + QStringLiteral("/slow 1.aac"), folder + QStringLiteral("/last 1.mp3")}));
    QCOMPARE(report->failedJobs.size(), 1);
    // The failure is at the front of the report because its job is first, even though it ended
    // last.
    QCOMPARE(report->failedJobs.first().filePath, first);

    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    QCOMPARE(alert->text(), QStringLiteral("2 audio file(s) extracted to:\n") + folder);
    QCOMPARE(alert->informativeText(),
             QStringLiteral("These file(s) could not be converted:\n"
                            "first.mp3: first.mp3: Invalid data found when processing input\n"
                            "The tracks of these file(s) were not written.\n\n"
                            "Questions?: support@tonvale.org"));
    // After a run with a failure the bar is reset and the sheet is gone.
    QCOMPARE(delegate_->progressBar()->value(), 0);
    QVERIFY(!delegate_->progressWindow()->isVisible());
}

void SaveFlowTest::closingTheApplicationStopsEveryRunningConverter()
{
    // Two jobs at once, and both converters loop over their input until stopped.
    Preferences{2, false}.write();
    const QString one = copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("one.m4a"));
    const QString two = copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("two.m4a"));
    QCOMPARE(intake({one, two}), QStringList());
    converterScriptFolder(QStringLiteral("exec \"$REAL\" -stream_loop -1 -re \"$@\""));
    const QString folder = chooseFolder(QStringLiteral("Closed Side By Side"));
    QTRY_COMPARE_WITH_TIMEOUT(processesMentioning(folder).size(), 2, runWaitMs);

    // Destroying the delegate must stop both converters and remove the folder before it returns,
    // since nothing waits afterwards.
    delegate_.reset();
    QCOMPARE(processesMentioning(folder), QStringList());
    QVERIFY(!QFileInfo::exists(folder));
}

void SaveFlowTest::namesThatAreNotUtf8AreKeptFromDropToOutputs()
{
    // A Latin-1 name dropped from a file manager arrives percent-encoded byte for byte;
    // the row shows U+FFFD, and the outputs carry the real bytes of the base name.
    QFile source(fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray media = source.readAll();
    // The name is built from raw bytes, so its last-but-name part is not valid UTF-8 and can only
    // be reached through the byte form.
    const QString input = scratch_->path() + QLatin1Char('/') + FileName::fromBytes("caf\xe9 latin1.mkv");
    // The file is written with POSIX calls on the raw bytes. O_EXCL makes the open fail if a file
    // of that name is already there.
    const int fd = ::open(FileName::bytes(input).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    // Qt's own removal of the scratch folder cannot name these files.
    const auto removeLatin = qScopeGuard([&] {
        FileSystem::removeEntry(input);
        FileSystem::removeTree(scratch_->filePath(QStringLiteral("Out")));
    });
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, media.constData(), size_t(media.size())), ssize_t(media.size()));
    ::close(fd);

    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    QMimeData drop;
    // A text/uri-list line ends with CRLF and carries the name byte for byte as "%E9", as a file
    // manager sends it.
    drop.setData(QStringLiteral("text/uri-list"),
                 "file://" + QFile::encodeName(scratch_->path()) + "/caf%E9%20latin1.mkv\r\n");
    DroppedPaths::post(DroppedPaths::collect(&drop)); // what a drop on either view does
    QVERIFY(finished.wait(intakeWaitMs));
    // The intake reports no problems, and the row's path is the same string as the one the file
    // was written under.
    QCOMPARE(finished.first().first().toStringList(), QStringList());
    QCOMPARE(fileNamesOfRows(), QStringList{input});
    QCOMPARE(delegate_->fileListArrayController()->arrangedObjects().first().fileName,
             QStringLiteral("caf\uFFFD latin1.mkv"));

    const QString folder = chooseFolder(QStringLiteral("Out"));
    const auto report = waitForRun();
    QVERIFY(report);
    QVERIFY(report->succeeded());
    const QStringList written{FileName::fromBytes("caf\xe9 latin1 1.aac"), FileName::fromBytes("caf\xe9 latin1 2.ac3")};
    // The raw directory listing shows that the outputs carry the same byte as the input, followed
    // by " 1.aac" and " 2.ac3".
    QCOMPARE(FileSystem::entryNames(folder), written);
    QCOMPARE(report->writtenFiles,
             (QStringList{folder + QLatin1Char('/') + written[0], folder + QLatin1Char('/') + written[1]}));
    // The input is untouched after the run, with the same size as the bytes written into it.
    QVERIFY(FileSystem::status(input).entry && FileSystem::status(input).entry->size == media.size());
    QVERIFY(delegate_->currentAlert());
    QVERIFY(!delegate_->currentAlert()->text().contains(QChar(0xDCE9)));
}

} // namespace tonvale
