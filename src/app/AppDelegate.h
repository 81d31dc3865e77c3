// The application controller: holds the main window, its sheets and the file list,
// and receives every user command; intake, rows, sheets and list commands meet here.
#pragma once

#include "app/FileListModel.h"
#include "app/FileManagerReveal.h"
#include "app/IntakeQueue.h"
#include "app/LauncherEntry.h"
#include "app/ReportText.h"
#include "extract/ExtractionJob.h"
#include "extract/ExtractionReport.h"
#include "extract/ExtractionRunner.h"
#include "probe/FileRow.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QToolButton;
class QFileDialog;
class QLabel;
class QMainWindow;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace Ui {
class MainWindow;
class ProgressWindow;
class HelpWindow;
} // namespace Ui

namespace tonvale {

class AboutDialog;
class DesktopNotification;
class DragAndDropFilesInNSImageView;
class LanguageFilter;
class PreferencesDialog;
class RunFollower;
class TrackPane;
class DragAndDropFilesInNSScrollView;
class SavePanel;
class SheetDialog;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    // The fixed texts, as written; they are shown through tr(), in the interface's language.
    static constexpr const char *analyzingTitle = QT_TR_NOOP("Analyzing Videos...");
    static constexpr const char *extractingTitle = QT_TR_NOOP("Extracting Audio...");

    using IntakeOptions = IntakeQueue::Options;

    // The desktop entry the application is installed under.
    static inline const QString desktopId = QStringLiteral("org.tonvale.Tonvale");

    // Builds the main window and its sheets from the interface description.
    explicit AppDelegate(QObject *parent = nullptr);
    // Stops an intake that is still running (no further file is started) and waits for it.
    ~AppDelegate() override;

    // Lifecycle. main() calls applicationDidFinishLaunching once the window is up.
    void applicationDidFinishLaunching();
    void applicationWillTerminate() {}
    // Another launch of the program asked for the window: bring it forward, and make
    // it the active window only when none of ours was showing. Always true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }

    // Outlets.
    QMainWindow *window() const { return window_.get(); }
    FileListModel *fileListArrayController() const { return fileList_; }
    SheetDialog *progressWindow() const { return progressWindow_; }
    QLabel *progressTitle() const;
    QProgressBar *progressBar() const;
    // While extracting: "3 of 12 files · about 2 minutes left".
    QLabel *progressDetail() const;
    QPushButton *progressCancel() const;
    SheetDialog *helpWindow() const { return helpWindow_; }
    DragAndDropFilesInNSScrollView *fileListView() const;
    DragAndDropFilesInNSImageView *dropImageView() const;
    QRadioButton *copyModeRadio() const;
    QRadioButton *convertModeRadio() const;
    QComboBox *formatMenu() const;
    QComboBox *qualityMenu() const;
    QComboBox *loudnessMenu() const;
    QCheckBox *tagFilesCheck() const;
    QCheckBox *splitChaptersCheck() const;
    // The open panel while it is up, the alert while it is up (window-modal, not blocking).
    QFileDialog *openPanel() const;
    QMessageBox *currentAlert() const;
    // The save panel while it is up.
    SavePanel *savePanel() const;
    // Track choice: the pane of the selected row's tracks, the languages filter with
    // its button, menu and menu item, and the naming checkbox.
    TrackPane *trackPane() const;
    LanguageFilter *languageFilter() const { return languageFilter_; }
    QToolButton *languagesButton() const;
    QAction *languagesAction() const;
    QCheckBox *nameLanguageCheck() const;
    // The Preferences dialog while it is up, and the menu item that opens it.
    PreferencesDialog *preferencesWindow() const;
    QAction *preferencesAction() const;
    // The About window while it is up, and the menu item that opens it.
    AboutDialog *aboutWindow() const;
    QAction *aboutAction() const;

    // The cancel flag: unset until launch completes, false at the start of every
    // intake and extraction, true after Cancel. Cancel also tells the extraction
    // runner, whose own flag stops the running converter and every later job.
    std::optional<bool> isProcessCancelledByUser() const;
    void setProcessCancelledByUser(bool cancelled);
    const std::atomic<bool> *processCancelFlag() const { return &cancelled_; }

    // Intake (IntakeQueue): probes every file on a pool, appends a row per taken file
    // in the given order and names refused files in one alert after the sheet has
    // closed. Returns at once; intakeFinished follows. A list given while an intake
    // or a run is going is taken in after it. While the Preferences take the files
    // inside folders, a folder given adds the media files inside it in walk order;
    // the files there without audio are only counted in the alert, and folders that
    // could not be read are named in it.
    void showOpenPanel();
    void addFiles(const QList<QUrl> &locations);
    bool isIntakeRunning() const { return intake_.isRunning(); }
    void setIntakeOptions(const IntakeOptions &options) { intake_.setOptions(options); }

    // Sheets. The extraction worker posts the first two and the last to the UI thread.
    void showAnalyzingSheet();
    void showExtractingSheet();
    void hideProgressSheet();
    void setProgressValue(double percent); // 0 to 100

    void removeSelectedRows();
    // Takes every row off the list (the files themselves are never touched).
    void clearList();

    // The save flow, all on the UI thread. askForOutputFolder opens the save panel
    // (nothing while an intake or a run is going, or the panel is already up);
    // prepareOutputFolder takes the panel's answer (a rejected panel or no path ends
    // the flow); collectExtractionJobs turns the rows shown, in order, into jobs in
    // the mode of the moment; startExtraction shows the progress sheet and hands the
    // jobs to the runner, which replaces the folder (the panel has asked) and runs
    // them on its worker; showExtractionReport closes the flow when the runner ends.
    // Each row with a job shows its status from the start of the run until the next
    // one (or until rows come or go); `rows` names the row of each job.
    void askForOutputFolder();
    void prepareOutputFolder(int panelResult, const QString &outputFolderPath);
    void collectExtractionJobs(const QString &outputFolderPath);
    void startExtraction(const QList<ExtractionJob> &jobs, const QString &outputFolderPath,
                         const QList<FileListModel::RowKey> &rows);
    // The alert ReportText words for the report, if any, with "OK" and, where it
    // offers them, "Show in Finder" and "Retry Failed Files".
    void showExtractionReport(const ExtractionReport &report);
    // Runs the jobs of the last run that failed again, into the same folder, beside
    // the files already there; their rows wait again, the others keep their status.
    void retryFailedFiles();
    // The question asked when the folder a run replaced cannot go to the Trash, while
    // it is up: "Delete" deletes it for good, "Cancel" keeps it under its hidden name.
    QMessageBox *deleteReplacedQuestion() const;
    // Shows `files` selected in the file manager, or the folder when there are none.
    void revealExtractedFiles(const QList<QUrl> &files, const QString &outputFolderPath);

    bool isExtractionRunning() const { return extractionRunner_.isRunning(); }
    // Tests point "Show in Finder" at a bus of their own.
    void setFileManagerReveal(const FileManagerReveal &reveal) { fileManagerReveal_ = reveal; }
    // ...and the notification at the end of a run and the launcher's progress too.
    void setDesktopBus(const QDBusConnection &bus);
    RunFollower *runFollower() const { return runFollower_; }

    // A window-modal alert on the main window with the default button; returns at once.
    QMessageBox *showAlert(const QString &message, const QString &informativeText);
    QMessageBox *showAlert(const ReportText &text);

    // The application's icon, from its scalable picture among the resources.
    static QIcon appIcon();

public Q_SLOTS:
    void openMenuBTNClicked();
    void openToolBarBTNClicked();
    void removeItemsACTION();
    void modeRBTNGClicked();
    void saveBTNClicked();
    void saveMenuBTNClicked();
    void cancelBTNInsideProgressWindowClicked();
    void helpACTION();
    void preferencesACTION();
    void aboutACTION();
    void okBTNInsideHelpWindowClicked();
    void filesAddedByDragAndDropWithNotification(const QString &name, const QVariantMap &userInfo);

Q_SIGNALS:
    // The Save button, toolbar item or menu item was used (emitted before the panel opens).
    void saveRequested();
    // An intake has closed its sheet (and opened its alert, if any file was refused).
    void intakeFinished(const QStringList &unopenedFileNames);
    // A run has ended: the sheet is down, the folder it replaced, if any, is dealt
    // with, and the report's alert, if any, is open.
    void extractionFinished(const tonvale::ExtractionReport &report);

private:
    void setUpInterface();
    void setUpTrackChoice();
    void setUpLayout();
    void showTracksOfCurrentRow();
    void updateLanguagesButton();
    void addDroppedFiles(const QVariantMap &userInfo);
    void startIntake();
    void takeIntakeRow(qsizetype index, qsizetype count, const FileRow &row);
    void finishIntake(const IntakeQueue::Closing &closing);
    // What a run was given, kept for a retry of its failed jobs.
    struct RunPlan {
        QList<ExtractionJob> jobs;
        QList<FileListModel::RowKey> rows; // the row of each job
        QString outputFolder;
        bool tellsLossyToLossy = false; // its format is one whose lossy re-encoding the report names
    };
    void startRun(const RunPlan &plan, ExtractionRunner::FolderUse folder);
    void finishExtraction(const ExtractionReport &report);
    // Whether the main window, or one of its sheets and dialogs, is the active window.
    bool windowIsActive() const;
    // The one notification of a run that ended while the user was elsewhere.
    void notifyRunEnded(const ExtractionReport &report);
    // Once a replacing run has written a file, the old folder it set aside goes to the
    // Trash, or, when there is none, is deleted if the user agrees; then endExtraction.
    void disposeOfReplaced(ExtractionReport report);
    void askToDeleteReplaced(const ExtractionReport &report);
    void endExtraction(const ExtractionReport &report);
    // Save is offered only while neither an intake nor a run is going, and some listed
    // file has a chosen track.
    void updateSaveCommands();
    bool canSave() const;

    std::unique_ptr<QMainWindow> window_;
    std::unique_ptr<Ui::MainWindow> mainUi_;
    std::unique_ptr<Ui::ProgressWindow> progressUi_;
    std::unique_ptr<Ui::HelpWindow> helpUi_;
    SheetDialog *progressWindow_ = nullptr;
    SheetDialog *helpWindow_ = nullptr;
    FileListModel *fileList_ = nullptr;
    QPointer<QFileDialog> openPanel_;
    QPointer<QMessageBox> currentAlert_;
    QPointer<SavePanel> savePanel_;
    QPointer<QMessageBox> deleteReplacedQuestion_;
    QPointer<PreferencesDialog> preferencesWindow_;
    QPointer<AboutDialog> aboutWindow_;
    LanguageFilter *languageFilter_ = nullptr;
    FileManagerReveal fileManagerReveal_;
    DesktopNotification *notification_ = nullptr;
    LauncherEntry launcher_{desktopId};
    RunFollower *runFollower_ = nullptr;
    // What the run of the moment was given, for its report.
    ReportText::RunNotes runNotes_;
    RunPlan lastRun_;

    std::atomic<bool> cancelled_{false};
    bool launched_ = false;

    IntakeQueue intake_;

    // Last, so it goes first: a run still going is cancelled and joined before the
    // rest of the controller is taken down.
    ExtractionRunner extractionRunner_;
};

} // namespace tonvale
