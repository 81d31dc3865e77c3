// The texts of the real widgets under the locale of the run.
#include "InterfaceLanguageTest.h"

#include "app/DragAndDropFilesInNSImageView.h"
#include "app/FailureText.h"
#include "app/FileListModel.h"
#include "app/ReportText.h"
#include "app/RunFollower.h"
#include "app/SavePanel.h"
#include "app/SheetDialog.h"
#include "app/TrackPane.h"
#include "support/app/AppTestSupport.h"
#include "tools/FileName.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

namespace tonvale {

using namespace tonvale::test;

// A failed check here stops the whole class, so no text test runs under a locale whose expected
// strings are not written here; german_ is set before that check, and every later comparison reads
// it.
void InterfaceLanguageTest::initTestCase()
{
    // The run's locale comes from its environment; anything else is a set-up fault.
    const QLocale system = QLocale::system();
    german_ = system.language() == QLocale::German;
    QVERIFY2(german_ || system.language() == QLocale::C,
             qPrintable(QStringLiteral("run under LANG=C or a German locale, not ") + system.name()));
}

// Picks the German text only when initTestCase saw a German locale. Both literals are read as
// UTF-8, so marks such as „…“, the ellipsis and umlauts compare equal to the translated texts.
QString InterfaceLanguageTest::expected(const char *english, const char *german) const
{
    return QString::fromUtf8(german_ ? german : english);
}

void InterfaceLanguageTest::mainWindowSpeaksTheLanguage()
{
    QCOMPARE(saveButton(*delegate_)->text(), expected("Save…", "Speichern …"));
    const QList<QAction *> menus = delegate_->window()->menuBar()->actions();
    // Exactly three menus are expected, and the checks below address them by position.
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus.at(0)->text(), expected("&File", "&Datei"));
    QCOMPARE(menus.at(1)->text(), expected("&Edit", "&Bearbeiten"));
    QCOMPARE(menus.at(2)->text(), expected("&Help", "&Hilfe"));
    // Alt and a letter reach the mode, the naming and the menus, no two by the same letter.
    QCOMPARE(delegate_->copyModeRadio()->text(), expected("&Copy as they are", "&Unverändert kopieren"));
    // Each mnemonic letter sits in a different place in each language, which is why the whole
    // labels are compared and not just the letters.
    QCOMPARE(delegate_->convertModeRadio()->text(), expected("Con&vert to", "Umwandeln &in"));
    QCOMPARE(delegate_->nameLanguageCheck()->text(), expected("&Name files with language", "Datei&namen mit Sprache"));
    // The letters come from the menu titles and from every button in the window that has a
    // mnemonic. Buttons without one give an empty sequence and are left out. A duplicate makes the
    // set smaller than the list, and the failure message prints all the letters.
    QStringList letters;
    for (const QAction *menu : menus)
        letters.append(QKeySequence::mnemonic(menu->text()).toString());
    const QList<QAbstractButton *> buttons = delegate_->window()->findChildren<QAbstractButton *>();
    for (const QAbstractButton *button : buttons) {
        if (const QKeySequence letter = QKeySequence::mnemonic(button->text()); !letter.isEmpty())
            letters.append(letter.toString());
    }
    QVERIFY2(QSet<QString>(letters.begin(), letters.end()).size() == letters.size(),
             qPrintable(letters.join(QLatin1Char(' '))));
    // Shortcuts are not words: the same keys in every language.
    QCOMPARE(delegate_->window()->findChild<QAction *>(QStringLiteral("saveMenuAction"))->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_S));
    // The drop area's two lines, each whole in the room it is drawn in.
    const DragAndDropFilesInNSImageView *area = delegate_->dropImageView();
    // Both lines are compared as plain text first. The width checks below then measure that same
    // text.
    QCOMPARE(DragAndDropFilesInNSImageView::titleText(),
             expected("Drop video or audio files here", "Video- oder Audiodateien hier ablegen"));
    QCOMPARE(DragAndDropFilesInNSImageView::hintText(),
             expected("or on the list below, or choose Open (Ctrl+O)",
                      "oder auf der Liste darunter, oder „Öffnen“ wählen (Strg+O)"));
    // The title is measured in its own font against the title's area. The hint is measured in the
    // widget's font against the hint's area, so a longer German line fails here if it is clipped.
    QVERIFY(QFontMetrics(area->titleFont()).horizontalAdvance(DragAndDropFilesInNSImageView::titleText())
            <= area->titleArea().width());
    QVERIFY(area->fontMetrics().horizontalAdvance(DragAndDropFilesInNSImageView::hintText())
            <= area->hintArea().width());
    // The format and quality menus show every choice whole, whichever format is chosen.
    QComboBox *formats = delegate_->formatMenu();
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand. This lets
    // the window react as it does to a user's choice, for example by refilling the quality menu
    // for the chosen format.
    for (int i = 0; i < formats->count(); ++i) {
        formats->setCurrentIndex(i);
        Q_EMIT formats->activated(i);
        for (QComboBox *menu : {formats, delegate_->qualityMenu()}) {
            // The resize happens through the layout, which may come later, so the loop waits until
            // the menu is at least as wide as its size hint. Only after that is the edit field's
            // width from the style taken as the room each item must fit in.
            QTRY_VERIFY_WITH_TIMEOUT(menu->width() >= menu->sizeHint().width(), eventWaitMs);
            QStyleOptionComboBox option;
            option.initFrom(menu);
            const int room = menu->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, menu)
                                 .width();
            for (int item = 0; item < menu->count(); ++item)
                QVERIFY2(menu->fontMetrics().horizontalAdvance(menu->itemText(item)) <= room,
                         qPrintable(menu->itemText(item)));
        }
    }
    // Languages of tracks are named in the interface's language, with their tags.
    QCOMPARE(TrackPane::readableLanguage(QStringLiteral("jpn")), expected("Japanese (jpn)", "Japanisch (jpn)"));
    // A region tag is kept whole in the brackets while only the language part is named. The
    // undetermined tag becomes a sentence with no brackets.
    QCOMPARE(TrackPane::readableLanguage(QStringLiteral("en-US")), expected("English (en-US)", "Englisch (en-US)"));
    QCOMPARE(TrackPane::readableLanguage(QStringLiteral("und")), expected("No language", "Keine Sprache"));
    // A tag that has no name is shown bare, the same in both languages.
    QCOMPARE(TrackPane::readableLanguage(QStringLiteral("qaa")), QStringLiteral("qaa"));
    const FileListModel *model = delegate_->fileListArrayController();
    // The column headers come from the model's headerData, which is what the view shows.
    QCOMPARE(model->headerData(FileListModel::fileNameColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
             expected("File", "Datei"));
    QCOMPARE(model->headerData(FileListModel::durationColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
             expected("Duration", "Dauer"));
}

void InterfaceLanguageTest::refusalSheetAndAlertSpeakTheLanguage()
{
    // The spy exists before addFiles, so a finish that happens during the call is not missed.
    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    delegate_->addFiles({QUrl::fromLocalFile(fixture(QStringLiteral("audio-only.mp3"))),
                         QUrl::fromLocalFile(writeFile(*scratch_, QStringLiteral("notes.txt"), "just words\n"))});
    // The sheet is up with its title as soon as the intake has started.
    QVERIFY(delegate_->progressWindow()->isVisible());
    QCOMPARE(delegate_->progressTitle()->text(), expected("Analyzing Videos...", "Videos werden analysiert …"));
    QVERIFY(finished.wait(intakeWaitMs));

    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    QCOMPARE(alert->text(),
             expected("Tonvale not able to open these file(s):", "Tonvale konnte diese Datei(en) nicht öffnen:"));
    // Only the refused text file is listed; the mp3 was accepted. The support line is appended
    // after an empty line.
    QCOMPARE(alert->informativeText(),
             expected("notes.txt\n\nQuestions? : support@tonvale.org", "notes.txt\n\nFragen? : support@tonvale.org"));
    // OK and the button that shows why each file was refused.
    QCOMPARE(buttonTexts(alert).size(), 2);
    // Only OK is pinned by text. The second button's wording is not compared.
    QVERIFY(buttonTexts(alert).contains(QStringLiteral("OK")));
    // The tool's own reason stays untranslated in both languages; only the frame around it is
    // translated.
    QCOMPARE(alert->detailedText(),
             expected("notes.txt: the file could not be read: Invalid data found when processing input",
                      "notes.txt: die Datei konnte nicht gelesen werden: Invalid data found when "
                      "processing input"));
}

void InterfaceLanguageTest::saveFlowSpeaksTheLanguage()
{
    // An empty list from intake means the fixture was accepted, so Save has a row to work on.
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.mp3"))}), QStringList());

    // The panel: our label and proposed name, and Qt's own buttons in the same language.
    saveButton(*delegate_)->click();
    SavePanel *panel = delegate_->savePanel();
    QVERIFY(panel);
    QCOMPARE(panel->labelText(QFileDialog::FileName), expected("Create folded named:", "Name des neuen Ordners:"));
    QCOMPARE(QFileInfo(panel->chosenPath()).fileName(), expected("Extracted Audio Files", "Extrahierte Audiodateien"));
    // Reject is a Qt-provided button, so the German text here comes from Qt's translation, not the
    // application's.
    QCOMPARE(panel->labelText(QFileDialog::Reject), expected("Cancel", "Abbrechen"));

    // An existing folder: the replace question with our button and Qt's Cancel.
    const QString folder = scratch_->filePath(QStringLiteral("Out"));
    QVERIFY(QDir().mkpath(folder));
    panel->setDirectory(scratch_->path());
    panel->selectFile(QStringLiteral("Out"));
    panel->accept();
    // Accepting a folder that already exists does not close the panel; it raises this question
    // first.
    QMessageBox *question = panel->replaceQuestion();
    QVERIFY(question);
    QCOMPARE(question->text(),
             expected("“Out” already exists. Do you want to replace it?",
                      "„Out“ ist bereits vorhanden. Möchten Sie es ersetzen?"));
    // The buttons are compared as an ordered list, so the expected order is part of each
    // language's text.
    QCOMPARE(buttonTexts(question), expected("Cancel|Replace", "Abbrechen|Ersetzen").split(QLatin1Char('|')));

    // Replacing starts the run: the sheet's title and its Cancel button.
    QSignalSpy runDone(delegate_.get(), &AppDelegate::extractionFinished);
    // The Replace button is found by its text in the run's language, since the button order is not
    // relied on.
    for (QAbstractButton *button : question->buttons())
        if (button->text() == expected("Replace", "Ersetzen"))
            button->click();
    // The click itself starts the run, so the progress sheet's texts can be read before waiting.
    QVERIFY(delegate_->isExtractionRunning());
    QCOMPARE(delegate_->progressTitle()->text(), expected("Extracting Audio...", "Audio wird extrahiert …"));
    QCOMPARE(delegate_->progressCancel()->text(), expected("Cancel", "Abbrechen"));
    QVERIFY(runDone.wait(runWaitMs));

    // The report.
    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    // The alert text is the heading followed directly by the output folder's path. The heading's
    // own trailing newline is what separates the two.
    QCOMPARE(alert->text(),
             expected("Audio File(s) extracted sucessfully:\n", "Audiodatei(en) erfolgreich extrahiert:\n") + folder);
    QCOMPARE(alert->informativeText(),
             expected("1 track(s) from 1 file(s) written.\n\nThe old folder was moved to the Trash.\n\n"
                      "Questions?: support@tonvale.org",
                      "1 Spur(en) aus 1 Datei(en) geschrieben.\n\nDer alte Ordner wurde in den Papierkorb "
                      "verschoben.\n\nFragen?: support@tonvale.org"));
    // The order is part of the comparison, and it differs between the two languages.
    QCOMPARE(buttonTexts(alert), expected("OK|Show in Finder", "Im Dateimanager zeigen|OK").split(QLatin1Char('|')));
}

void InterfaceLanguageTest::failureReasonsSpeakTheLanguage()
{
    // Why a job failed reaches the alert as a type; in English its sentence is the one
    // the command line prints, for every kind.
    using Kind = ExtractionFailure::Kind;
    // Every Kind from ToolMissing through CouldNotPutBack is checked by its integer value. In
    // English the alert's text must equal the command line's text; in German it must differ, and a
    // failure prints the English sentence.
    for (int k = int(Kind::ToolMissing); k <= int(Kind::CouldNotPutBack); ++k) {
        // The same path, name and number fill every kind, so each kind's sentence has its
        // placeholders filled.
        const ExtractionFailure failure{Kind(k), QStringLiteral("/out/a"), QStringLiteral("b"), 3000};
        if (!german_) {
            QCOMPARE(FailureText::of(failure), failure.text());
        } else {
            QVERIFY2(FailureText::of(failure) != failure.text(), qPrintable(failure.text()));
        }
    }
    // For ExitStatus the number 1 ends up in the sentence as the converter's status.
    QCOMPARE(FailureText::of({Kind::ExitStatus, {}, {}, 1}),
             expected("The converter exited with status 1.", "Der Konverter endete mit dem Status 1."));
    // A path built from raw bytes is compared with the exact text the reason shows for it. The
    // quotes also change with the language.
    QCOMPARE(
        FailureText::of({Kind::AlreadyExists, FileName::fromBytes("/tmp/caf\xe9")}),
        expected("\"/tmp/caf\xef\xbf\xbd\" already exists; nothing was changed.",
                 "\xe2\x80\x9e/tmp/caf\xef\xbf\xbd\xe2\x80\x9c existiert bereits; es wurde nichts ge\xc3\xa4ndert."));
}

} // namespace tonvale

namespace tonvale {

void InterfaceLanguageTest::runWordsSpeakTheLanguage()
{
    // The rows' statuses, the sheet's line and the notification, with their plurals.
    using Status = FileListModel::Status;
    QCOMPARE(FileListModel::statusText(Status{Status::State::Waiting}), expected("Waiting", "Wartet"));
    // A fraction of 0.42 is shown as 42 percent; German puts a space before the sign.
    QCOMPARE(FileListModel::statusText(Status{Status::State::Converting, 0.42}),
             expected("Converting 42%", "Umwandlung 42 %"));
    QCOMPARE(FileListModel::statusText(Status{Status::State::Done}), expected("Done", "Fertig"));
    QCOMPARE(FileListModel::statusText(Status{Status::State::Failed}), expected("Failed", "Fehlgeschlagen"));
    QCOMPARE(FileListModel::statusText(Status{Status::State::Cancelled}), expected("Cancelled", "Abgebrochen"));
    // The two texts are joined here with a middle dot, so each part must read on its own. 100
    // seconds is spoken as about 2 minutes, while 40 seconds stays in seconds below.
    QCOMPARE(RunFollower::filesText(3, 12) + QStringLiteral(" \u00b7 ")
                 + RunFollower::timeLeftText(SpokenTime::of(100)),
             expected("3 of 12 files \u00b7 about 2 minutes left", "3 von 12 Dateien \u00b7 noch etwa 2 Minuten"));
    // A count of 1 takes the singular, even after 0 of.
    QCOMPARE(RunFollower::filesText(0, 1), expected("0 of 1 file", "0 von 1 Datei"));
    QCOMPARE(RunFollower::timeLeftText(SpokenTime::of(40)), expected("about 40 seconds left", "noch etwa 40 Sekunden"));

    ExtractionReport report;
    report.outputFolder = QStringLiteral("/out/Extracted Audio Files");
    // Twelve copies of one path are enough, since the notification only counts the written files
    // and names the output folder's last part.
    report.writtenFiles = QStringList(12, QStringLiteral("/out/Extracted Audio Files/a 1.aac"));
    QCOMPARE(ReportText::notificationText(report),
             expected("12 files saved in Extracted Audio Files", "12 Dateien in Extracted Audio Files gespeichert"));
    // Two failed jobs are added, and the written files drop to one. This checks the singular file
    // together with the added failed count.
    for (int k = 0; k < 2; ++k)
        report.failedJobs.append(
            {QStringLiteral("/in/b.mkv"), ExtractionFailure{ExtractionFailure::Kind::ExitStatus}, {}});
    report.writtenFiles = QStringList(1, QStringLiteral("/out/Extracted Audio Files/a 1.aac"));
    QCOMPARE(ReportText::notificationText(report),
             expected("1 file saved in Extracted Audio Files, 2 failed",
                      "1 Datei in Extracted Audio Files gespeichert, 2 fehlgeschlagen"));
    QCOMPARE(ReportText::retryText(), expected("Retry Failed Files", "Fehlgeschlagene Dateien wiederholen"));
}

} // namespace tonvale
