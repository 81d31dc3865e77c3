// Dialogs driven through the real window.
#include "DialogsTest.h"

#include "app/AboutDialog.h"
#include "app/SavePanel.h"
#include "app/Settings.h"
#include "support/ResourcesOverride.h"
#include "support/app/AppTestSupport.h"
#include "tonvale/Version.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace tonvale {

using namespace tonvale::test;

namespace {

// Opens About from its menu item and waits until the converter's line is settled.
AboutDialog *openAbout(AppDelegate &delegate)
{
    // The dialog is looked up only after the menu item fires, so a caller gets null if triggering
    // produced no window, and its QVERIFY fails there.
    delegate.aboutAction()->trigger();
    AboutDialog *about = delegate.aboutWindow();
    // The spy is attached only while the check is pending; if the line was already settled,
    // converterShown has fired and the wait would use up all of eventWaitMs. The wait's result is
    // ignored because callers verify converterChecked() themselves.
    if (about && !about->converterChecked()) {
        QSignalSpy shown(about, &AboutDialog::converterShown);
        shown.wait(eventWaitMs);
    }
    return about;
}

QString labelText(const QWidget *dialog, const char *name)
{
    // The label is found by object name among the dialog's descendants; a missing one gives an
    // empty string, so the caller's comparison fails instead of dereferencing null.
    const auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

} // namespace

void DialogsTest::aboutGivesVersionLicenceAndConverter()
{
    // QPointer turns null once the dialog is destroyed, which the timed wait at the end relies on
    // to see that Close deleted the window and did not just hide it.
    QPointer<AboutDialog> about = openAbout(*delegate_);
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowModality(), Qt::WindowModal);
    // The label must contain the version from tonvale/Version.h, not equal it, so words around it
    // are allowed.
    QVERIFY(labelText(about, "versionLabel").contains(QString::fromLatin1(version)));
    QCOMPARE(labelText(about, "licenceLabel"), QStringLiteral("Licence: MIT License"));
    QVERIFY(about->converterChecked());
    // The converter's own first line, without its copyright.
    const QString converter = about->converterLabel()->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^Converter: \\S+ version \\S+$")).match(converter).hasMatch(),
             qPrintable(converter));

    // A second use of the menu item brings the same window forward.
    delegate_->aboutAction()->trigger();
    // The very same pointer proves that no second About window was made.
    QCOMPARE(delegate_->aboutWindow(), about.data());
    about->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!about, eventWaitMs);
}

void DialogsTest::aboutSaysWhenTheConverterIsMissing()
{
    QTemporaryDir resources;
    copyResourcesWithout(resources, {QStringLiteral("creator")});
    // Declared after the temporary folder, so it is destroyed first: TONVALE_RESOURCES gets its
    // old value back before the copied folder is deleted.
    const ResourcesOverride without(resources.path());
    // About is opened only after the override is in place, so its check looks in the copy without
    // the creator entry.
    AboutDialog *about = openAbout(*delegate_);
    QVERIFY(about);
    QVERIFY(about->converterChecked());
    QCOMPARE(about->converterLabel()->text(), QStringLiteral("Converter: not found"));
    about->close();
}

void DialogsTest::savePanelStartsInTheLastFolderElseBesideTheFirstFile()
{
    // Two sibling folders let the two starting rules be told apart by path: in holds the listed
    // file, out is the folder chosen in the panel.
    QVERIFY(QDir(scratch_->path()).mkpath(QStringLiteral("in")));
    QVERIFY(QDir(scratch_->path()).mkpath(QStringLiteral("out")));
    const QString in = scratch_->filePath(QStringLiteral("in"));
    const QString out = scratch_->filePath(QStringLiteral("out"));
    QCOMPARE(intake({copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("in/song.m4a"))}),
             QStringList());

    // Never used: beside the first listed file.
    saveButton(*delegate_)->click();
    SavePanel *panel = delegate_->savePanel();
    QVERIFY(panel);
    QCOMPARE(panel->directory().absolutePath(), in);
    // The proposed path is the starting folder plus the default name, e.g. ".../in/Extracted Audio
    // Files".
    QCOMPARE(panel->chosenPath(), in + QStringLiteral("/Extracted Audio Files"));

    // A folder chosen elsewhere is where the next panel starts.
    QSignalSpy finished(delegate_.get(), &AppDelegate::extractionFinished);
    panel->setDirectory(out);
    panel->selectFile(QStringLiteral("First"));
    panel->accept();
    QVERIFY(finished.wait(intakeWaitMs));
    // The setting is checked only after extractionFinished has arrived.
    QCOMPARE(Settings::lastSaveFolder.read(), out);
    // The alert shown after the extraction is accepted before the save button is clicked again.
    delegate_->currentAlert()->accept();
    saveButton(*delegate_)->click();
    QVERIFY(delegate_->savePanel());
    QCOMPARE(delegate_->savePanel()->directory().absolutePath(), out);
    delegate_->savePanel()->reject();
    // Waiting for savePanel() to go null keeps the next click from finding the rejected panel.
    QTRY_VERIFY_WITH_TIMEOUT(!delegate_->savePanel(), eventWaitMs);

    // Once that folder is gone, beside the first file again.
    QVERIFY(QDir(out).removeRecursively());
    // The setting still names out, but that folder no longer exists, so the panel falls back to
    // the first row's folder.
    saveButton(*delegate_)->click();
    QVERIFY(delegate_->savePanel());
    QCOMPARE(delegate_->savePanel()->directory().absolutePath(), in);
    delegate_->savePanel()->reject();
}

void DialogsTest::savePanelNamesAFolder()
{
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.m4a"))}), QStringList());
    QVERIFY(QDir(scratch_->path()).mkpath(QStringLiteral("Existing")));
    saveButton(*delegate_)->click();
    SavePanel *panel = delegate_->savePanel();
    QVERIFY(panel);
    // The panel is pointed at the scratch folder so that typing "Existing" names a folder that is
    // really there.
    panel->setDirectory(scratch_->path());
    // No file types: a folder is named.
    const auto *types = panel->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    // isVisibleTo judges visibility relative to the panel, so the check holds even when the panel
    // is not shown on a real screen.
    QVERIFY(!types->isVisibleTo(panel));
    // The button keeps saying Save, also when the name typed is a folder that exists.
    auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    auto *buttons = panel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QPushButton *accept = buttons->button(QDialogButtonBox::Save);
    QVERIFY(accept);
    for (const QString &typed : {QStringLiteral("New Folder Name"), QStringLiteral("Existing")}) {
        // Each name is typed into an emptied field, so the second case does not append to the
        // first.
        name->clear();
        QTest::keyClicks(name, typed);
        // The ampersand is the mnemonic marker, so the expected text is "&Save" and not "Save".
        QCOMPARE(accept->text(), QStringLiteral("&Save"));
    }
    panel->reject();
}

void DialogsTest::openPanelOffersMediaFilesAndAllFiles()
{
    delegate_->window()->findChild<QAction *>(QStringLiteral("openMenuAction"))->trigger();
    QFileDialog *panel = delegate_->openPanel();
    QVERIFY(panel);
    const QStringList filters = panel->nameFilters();
    QCOMPARE(filters.size(), 2);
    QVERIFY(filters.at(0).startsWith(QStringLiteral("Media files (")));
    for (const char *pattern :
         {"*.mkv", "*.mp4", "*.m4a", "*.webm", "*.avi", "*.ts", "*.ogg", "*.flac", "*.wav", "*.mp3"})
        QVERIFY2(filters.at(0).split(QLatin1Char(' ')).contains(QString::fromLatin1(pattern))
                     || filters.at(0).contains(QString::fromLatin1(pattern) + QLatin1Char(')')),
                 pattern);
    QCOMPARE(filters.at(1), QStringLiteral("All files (*)"));
    // The media filter, not the catch-all, is the one selected when the panel opens.
    QCOMPARE(panel->selectedNameFilter(), filters.at(0));
    panel->reject();
}

} // namespace tonvale
