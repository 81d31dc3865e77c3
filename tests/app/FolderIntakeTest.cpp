// Tests of the folder settings with the real window, drop views, panels and tools.
#include "FolderIntakeTest.h"

#include "app/AppDelegate.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/OpenPanel.h"
#include "app/Preferences.h"
#include "app/SavePanel.h"
#include "app/Settings.h"
#include "support/WithoutReadOverride.h"
#include "support/app/AppTestSupport.h"
#include "tools/FileName.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace tonvale {

using namespace tonvale::test;

namespace {

// Sends a drag entering `target` and the drop that follows, as the window system would.
bool dropOn(QWidget *target, QMimeData *data)
{
    const QPointF point(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// Every file below `folder` as relative paths, in name order.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFileInfo(dir.filePath(name)).isDir()) {
            for (const QString &inner : filesBelow(dir.filePath(name)))
                files.append(name + QLatin1Char('/') + inner);
        } else {
            files.append(name);
        }
    }
    return files;
}

} // namespace

void FolderIntakeTest::init()
{
    AppTestCase::init();
    locked_.clear();
}

void FolderIntakeTest::cleanup()
{
    if (!locked_.isEmpty())
        ::chmod(FileName::bytes(locked_).constData(), 0700);
    AppTestCase::cleanup();
}

QString FolderIntakeTest::makeShow() const
{
    const QString show = scratch_->filePath(QStringLiteral("Show"));
    for (const char *folder : {"Show/Season 2", "Show/Season 10", "Show/.extras"})
        QDir().mkpath(scratch_->filePath(QString::fromUtf8(folder)));
    const struct {
        const char *fixture;
        const char *copy;
    } files[] = {
        {"audio-only.m4a", "Show/Ep 1.m4a"},           {"audio-only.mp3", "Show/Season 2/Ep 10.mp3"},
        {"audio-only.m4a", "Show/Season 2/ep 2.m4a"},  {"audio-only.m4a", "Show/Season 2/.part.m4a"},
        {"audio-only.m4a", "Show/Season 10/Ep 1.m4a"}, {"video-no-audio.mp4", "Show/Season 10/clip.mp4"},
        {"audio-only.m4a", "Show/.extras/Bonus.m4a"},
    };
    for (const auto &file : files)
        copyFixture(*scratch_, QString::fromUtf8(file.fixture), QString::fromUtf8(file.copy));
    writeFile(*scratch_, QStringLiteral("Show/notes.txt"), "cast and crew\n");
    QFile::link(QStringLiteral(".."), show + QStringLiteral("/Season 2/Back"));
    return show;
}

QStringList FolderIntakeTest::rowNames() const
{
    QStringList names;
    for (const FileRow &row : delegate_->fileListArrayController()->arrangedObjects())
        names.append(row.fileName);
    return names;
}

QStringList FolderIntakeTest::rowFolders() const
{
    QStringList folders;
    for (const FileRow &row : delegate_->fileListArrayController()->arrangedObjects())
        folders.append(row.foundInFolder);
    return folders;
}

void FolderIntakeTest::preferencesOfferBothSettingsInReadingOrder()
{
    delegate_->preferencesAction()->trigger();
    PreferencesDialog *dialog = delegate_->preferencesWindow();
    QVERIFY(dialog);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCheckBox *folders = dialog->takeFoldersBox();
    QCheckBox *tree = dialog->keepTreeBox();
    QCOMPARE(folders->text(), QStringLiteral("&Take the files inside folders"));
    QCOMPARE(tree->text(), QStringLiteral("&Keep the folders' tree in the output"));
    // Off as never set, and the tree only offered with the folders.
    QVERIFY(!folders->isChecked());
    QVERIFY(!tree->isChecked());
    QVERIFY(!tree->isEnabled());

    // The mnemonics work from the keyboard (a button pressed by its mnemonic shows the
    // press before it clicks).
    QTest::keyClick(dialog, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(folders->isChecked(), eventWaitMs);
    QVERIFY(tree->isEnabled());
    QTest::keyClick(dialog, Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(tree->isChecked(), eventWaitMs);

    // Tab goes through the controls as they read, top to bottom.
    dialog->jobsAtOnceBox()->setFocus();
    QList<QWidget *> visited;
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    QCOMPARE(visited, (QList<QWidget *>{dialog->singlePassBox(), folders, tree}));

    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(Settings::takeFilesInsideFolders.read());
    QVERIFY(Settings::keepFolderTree.read());
}

void FolderIntakeTest::droppedFolderAddsItsMediaInWalkOrderAndCountsTheRest()
{
    Settings::takeFilesInsideFolders.write(true);
    const QString show = makeShow();
    locked_ = show + QStringLiteral("/Locked");
    QVERIFY(QDir().mkpath(locked_));
    copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("Show/Locked/Ep 99.m4a"));
    QCOMPARE(::chmod(FileName::bytes(locked_).constData(), 0), 0);
    const QString readme = writeFile(*scratch_, QStringLiteral("readme.txt"), "not media\n");

    // The folder, a text named by itself, and a file the folder holds too.
    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(show), QUrl::fromLocalFile(readme),
                  QUrl::fromLocalFile(show + QStringLiteral("/Season 2/ep 2.m4a"))});
    {
        // As a user, who cannot read a folder of mode 000; the intake's thread is
        // started from here and begins without the capabilities too.
        const WithoutReadOverride asAUser;
        QVERIFY(dropOn(delegate_->fileListView()->viewport(), &drop));
        QVERIFY(finished.wait(intakeWaitMs));
    }

    QCOMPARE(rowNames(),
             (QStringList{QStringLiteral("Ep 1.m4a"), QStringLiteral("ep 2.m4a"), QStringLiteral("Ep 10.mp3"),
                          QStringLiteral("Ep 1.m4a")}));
    QCOMPARE(
        rowFolders(),
        (QStringList{QString(), QStringLiteral("Season 2"), QStringLiteral("Season 2"), QStringLiteral("Season 10")}));
    // Only the file named by itself is refused by name; the text and the silent video
    // found in the folder are one line, and the folder that could not be read another.
    QCOMPARE(finished.first().first().toStringList(), QStringList{QStringLiteral("readme.txt")});
    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    QCOMPARE(alert->text(), QStringLiteral("Tonvale not able to open these file(s):"));
    QCOMPARE(alert->informativeText(),
             QStringLiteral("readme.txt\nThese folders could not be read: Show/Locked\n"
                            "Skipped 2 file(s) without audio in Show.\n\nQuestions? : support@tonvale.org"));
}

void FolderIntakeTest::openPanelTakesAChosenFolder()
{
    const QString show = makeShow();
    const QStringList inWalkOrder{QStringLiteral("Ep 1.m4a"), QStringLiteral("ep 2.m4a"), QStringLiteral("Ep 10.mp3"),
                                  QStringLiteral("Ep 1.m4a")};

    // Off: Open goes into the folder, as the panel always did.
    delegate_->openMenuBTNClicked();
    QPointer<QFileDialog> panel = delegate_->openPanel();
    QVERIFY(panel);
    panel->setDirectory(scratch_->path());
    panel->selectFile(QStringLiteral("Show"));
    static_cast<QDialog *>(panel.data())->accept();
    QVERIFY(panel->isVisible());
    QCOMPARE(QDir(panel->directory()).canonicalPath(), QDir(show).canonicalPath());
    panel->reject();
    QTRY_VERIFY_WITH_TIMEOUT(!panel, eventWaitMs);

    // On: Open takes it.
    Settings::takeFilesInsideFolders.write(true);
    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    delegate_->openMenuBTNClicked();
    panel = delegate_->openPanel();
    QVERIFY(panel);
    panel->setDirectory(scratch_->path());
    panel->selectFile(QStringLiteral("Show"));
    static_cast<QDialog *>(panel.data())->accept();
    QVERIFY(finished.wait(intakeWaitMs));
    QCOMPARE(rowNames(), inWalkOrder);
    QCOMPARE(finished.first().first().toStringList(), QStringList());
    QVERIFY(delegate_->currentAlert());
    QCOMPARE(delegate_->currentAlert()->text(), QStringLiteral("Not every file inside the folders was added:"));
    QVERIFY(delegate_->currentAlert()->informativeText().startsWith(
        QStringLiteral("Skipped 2 file(s) without audio in Show.\n")));
}

void FolderIntakeTest::saveKeepsTheTreeOnlyWhenAsked()
{
    Settings::takeFilesInsideFolders.write(true);
    intake({makeShow()});
    QCOMPARE(rowNames().size(), 4);

    const auto save = [this](const QString &name) -> QStringList {
        QSignalSpy done(delegate_.get(), &AppDelegate::extractionFinished);
        if (QMessageBox *alert = delegate_->currentAlert())
            alert->close();
        saveButton(*delegate_)->click();
        SavePanel *panel = delegate_->savePanel();
        if (!panel)
            return {QStringLiteral("<no save panel>")};
        panel->setDirectory(scratch_->path());
        panel->selectFile(name);
        panel->accept();
        if (!done.wait(intakeWaitMs))
            return {QStringLiteral("<run did not finish>")};
        return filesBelow(scratch_->filePath(name));
    };
    // Without the tree, "(2)" keeps the names apart in one folder.
    const QStringList flat{QStringLiteral("Ep 1 (2) 1.aac"), QStringLiteral("Ep 1 1.aac"),
                           QStringLiteral("Ep 10 1.mp3"), QStringLiteral("ep 2 1.aac")};
    QCOMPARE(save(QStringLiteral("Flat")), flat);
    Settings::keepFolderTree.write(true);
    QCOMPARE(save(QStringLiteral("Tree")),
             (QStringList{QStringLiteral("Ep 1 1.aac"), QStringLiteral("Season 10/Ep 1 1.aac"),
                          QStringLiteral("Season 2/Ep 10 1.mp3"), QStringLiteral("Season 2/ep 2 1.aac")}));
    // Once folders are no longer taken, the tree is not kept either, as the
    // Preferences show it greyed out.
    Settings::takeFilesInsideFolders.write(false);
    QCOMPARE(save(QStringLiteral("Flat again")), flat);
}

} // namespace tonvale
