// The application controller: window set-up, intake on a worker pool, sheets, alerts
// and the list commands.
#include "app/AppDelegate.h"

#include "app/AboutDialog.h"
#include "app/DesktopNotification.h"
#include "app/DragAndDropFilesInNSImageView.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/FocusedSelection.h"
#include "app/FormatMenus.h"
#include "app/LanguageFilter.h"
#include "app/NotificationCenter.h"
#include "app/OpenPanel.h"
#include "app/Preferences.h"
#include "app/ReportText.h"
#include "app/RunFollower.h"
#include "app/SavePanel.h"
#include "app/Settings.h"
#include "app/SheetDialog.h"
#include "app/ToolBarIcons.h"
#include "app/TrackPane.h"
#include "app/Trash.h"
#include "app/WindowMemory.h"
#include "extract/JobsAtOnce.h"
#include "extract/OutputFolder.h"
#include "tools/Diagnostics.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"
#include "tools/Resources.h"

#include "ui_HelpWindow.h"
#include "ui_MainWindow.h"
#include "ui_ProgressWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace tonvale {

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent),
      window_(std::make_unique<QMainWindow>()),
      mainUi_(std::make_unique<Ui::MainWindow>()),
      progressUi_(std::make_unique<Ui::ProgressWindow>()),
      helpUi_(std::make_unique<Ui::HelpWindow>())
{
    setUpInterface();
}

AppDelegate::~AppDelegate()
{
    // Closing the window mid-intake: no further file is started and the running
    // probes stop; the queue waits for its thread when it goes.
    intake_.cancel();
    // A run's progress does not stay on the launcher entry after the window has gone.
    launcher_.hideProgress();
    // The sheets and dialogs are children of the window and go with it.
    window_.reset();
}

void AppDelegate::setUpInterface()
{
    mainUi_->setupUi(window_.get());
    progressWindow_ = new SheetDialog(window_.get(), false);
    progressUi_->setupUi(progressWindow_);
    helpWindow_ = new SheetDialog(window_.get(), true);
    helpUi_->setupUi(helpWindow_);

    fileList_ = new FileListModel(this);
    mainUi_->fileListView->showFileList(fileList_);
    // The size and the widths of the last run, once the list's defaults are in place.
    new WindowMemory(window_.get(), mainUi_->fileListView->horizontalHeader(), this);

    window_->setWindowIcon(appIcon());

    // The mode, the format and its quality live only in the settings; the row shows
    // them and writes each choice the user makes.
    new FormatMenus({mainUi_->copyModeRadio, mainUi_->convertModeRadio, mainUi_->formatMenu, mainUi_->qualityMenu,
                     mainUi_->loudnessMenu, mainUi_->loudnessLabel, mainUi_->tagFilesCheck,
                     mainUi_->splitChaptersCheck},
                    this);
    progressUi_->progressCancel->hide();

    connect(mainUi_->openMenuAction, &QAction::triggered, this, &AppDelegate::openMenuBTNClicked);
    connect(mainUi_->openToolBarAction, &QAction::triggered, this, &AppDelegate::openToolBarBTNClicked);
    connect(mainUi_->removeAction, &QAction::triggered, this, &AppDelegate::removeItemsACTION);
    connect(mainUi_->clearListAction, &QAction::triggered, this, &AppDelegate::clearList);
    connect(mainUi_->saveButton, &QPushButton::clicked, this, &AppDelegate::saveBTNClicked);
    connect(mainUi_->saveToolBarAction, &QAction::triggered, this, &AppDelegate::saveBTNClicked);
    connect(mainUi_->saveMenuAction, &QAction::triggered, this, &AppDelegate::saveMenuBTNClicked);
    connect(mainUi_->helpAction, &QAction::triggered, this, &AppDelegate::helpACTION);
    connect(mainUi_->preferencesAction, &QAction::triggered, this, &AppDelegate::preferencesACTION);
    connect(mainUi_->aboutAction, &QAction::triggered, this, &AppDelegate::aboutACTION);
    // The platform's own shortcut for preferences where it has one.
    const QList<QKeySequence> preferencesKeys = QKeySequence::keyBindings(QKeySequence::Preferences);
    mainUi_->preferencesAction->setShortcuts(
        preferencesKeys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Comma)} : preferencesKeys);
    connect(mainUi_->quitAction, &QAction::triggered, window_.get(), &QMainWindow::close);
    connect(mainUi_->modeButtonGroup, &QButtonGroup::buttonClicked, this, &AppDelegate::modeRBTNGClicked);
    setUpTrackChoice();
    connect(progressUi_->progressCancel, &QPushButton::clicked, this,
            &AppDelegate::cancelBTNInsideProgressWindowClicked);
    connect(helpUi_->okButton, &QPushButton::clicked, this, &AppDelegate::okBTNInsideHelpWindowClicked);

    // The runner lives on this thread and emits here: both arrive queued behind the
    // worker's own posts, so the bar never moves after the sheet is down.
    connect(&extractionRunner_, &ExtractionRunner::progressChanged, this, &AppDelegate::setProgressValue);
    connect(&extractionRunner_, &ExtractionRunner::finished, this, &AppDelegate::finishExtraction);
    // Each job's row and the sheet's line follow the run; so does the launcher's entry.
    runFollower_ = new RunFollower(extractionRunner_, *fileList_, this);
    connect(runFollower_, &RunFollower::lineChanged, progressUi_->progressDetail, &QLabel::setText);
    connect(&extractionRunner_, &ExtractionRunner::progressChanged, this,
            [this](double value) { launcher_.showProgress(value / 100); });
    notification_ = new DesktopNotification(desktopId, this);
    progressUi_->progressDetail->hide();

    // The progress sheet serves one run at a time: files given during an extraction
    // wait for it, as they wait for an intake.
    intake_.setBusyElsewhere([this] { return extractionRunner_.isRunning(); });
    connect(&intake_, &IntakeQueue::started, this, &AppDelegate::startIntake);
    connect(&intake_, &IntakeQueue::taken, this, &AppDelegate::takeIntakeRow);
    connect(&intake_, &IntakeQueue::finished, this, &AppDelegate::finishIntake);

    // Save follows what the list would give it: rows come and go, tracks are ticked.
    connect(fileList_, &QAbstractItemModel::rowsInserted, this, &AppDelegate::updateSaveCommands);
    connect(fileList_, &QAbstractItemModel::rowsRemoved, this, &AppDelegate::updateSaveCommands);
    connect(fileList_, &QAbstractItemModel::dataChanged, this, &AppDelegate::updateSaveCommands);
    connect(fileList_, &QAbstractItemModel::modelReset, this, &AppDelegate::updateSaveCommands);
    updateSaveCommands();
    setUpLayout();
}

void AppDelegate::setUpLayout()
{
    // The drop area gives the rows its room once there are rows.
    const auto slimDropArea = [this] { mainUi_->dropImageView->setSlim(fileList_->rowCount() > 0); };
    connect(fileList_, &QAbstractItemModel::rowsInserted, this, slimDropArea);
    connect(fileList_, &QAbstractItemModel::rowsRemoved, this, slimDropArea);
    connect(fileList_, &QAbstractItemModel::modelReset, this, slimDropArea);
    // Only the pane with the focus shows the selection in the accent colour.
    FocusedSelection::follow(mainUi_->fileListView);
    FocusedSelection::follow(mainUi_->trackPane);
    ToolBarIcons::give(mainUi_->openToolBarAction, mainUi_->removeAction, mainUi_->saveToolBarAction,
                       mainUi_->helpAction);
}

void AppDelegate::setUpTrackChoice()
{
    languageFilter_ = new LanguageFilter(this);
    auto *menu = new QMenu(mainUi_->languagesButton);
    mainUi_->languagesButton->setMenu(menu);
    // Built when it opens, so that it counts the rows of that moment.
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu] { languageFilter_->fillMenu(menu, [this] { return fileList_->arrangedObjects(); }); });
    connect(languageFilter_, &LanguageFilter::changed, this, [this](const QString &key, bool shown) {
        fileList_->chooseTracksByLanguage([&key](const QString &tag) { return LanguageFilter::keyOf(tag) == key; },
                                          shown);
        showTracksOfCurrentRow();
        updateLanguagesButton();
    });
    // The button says which languages the filter keeps, as rows come and go.
    connect(fileList_, &QAbstractItemModel::rowsInserted, this, &AppDelegate::updateLanguagesButton);
    connect(fileList_, &QAbstractItemModel::rowsRemoved, this, &AppDelegate::updateLanguagesButton);
    updateLanguagesButton();
    mainUi_->languagesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(mainUi_->languagesAction, &QAction::triggered, mainUi_->languagesButton, &QToolButton::showMenu);

    connect(mainUi_->trackPane, &TrackPane::trackChosen, this, [this](qsizetype audioIndex, bool chosen) {
        const QModelIndex current = mainUi_->fileListView->currentIndex();
        if (current.isValid())
            fileList_->chooseAudioTrack(current.row(), audioIndex, chosen);
    });
    connect(mainUi_->fileListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &AppDelegate::showTracksOfCurrentRow);
    connect(fileList_, &QAbstractItemModel::rowsRemoved, this, &AppDelegate::showTracksOfCurrentRow);

    mainUi_->nameLanguageCheck->setChecked(Settings::nameFilesWithLanguage.read());
    connect(mainUi_->nameLanguageCheck, &QCheckBox::clicked, this,
            [](bool checked) { Settings::nameFilesWithLanguage.write(checked); });
}

void AppDelegate::updateLanguagesButton()
{
    // Read in place: this follows every row an intake appends.
    QSet<QString> present;
    for (int i = 0; i < fileList_->rowCount(); ++i) {
        for (const QString &tag : fileList_->row(i).audioLanguages)
            present.insert(LanguageFilter::keyOf(tag));
    }
    mainUi_->languagesButton->setText(languageFilter_->buttonText(present));
}

void AppDelegate::showTracksOfCurrentRow()
{
    const QModelIndex current = mainUi_->fileListView->currentIndex();
    mainUi_->trackPane->showRow(
        current.isValid() && current.row() < fileList_->rowCount() ? &fileList_->row(current.row()) : nullptr);
}

QIcon AppDelegate::appIcon()
{
    // Drawn from the scalable picture at whatever size and scale it is asked for.
    const auto picture = Resources::path(QStringLiteral("tonvale.svg"));
    return picture ? QIcon(*picture) : QIcon();
}

void AppDelegate::applicationDidFinishLaunching()
{
    connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted, this,
            &AppDelegate::filesAddedByDragAndDropWithNotification);
    launched_ = true;
    setProcessCancelledByUser(false);
    progressCancel()->hide();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (hasVisibleWindows) {
        window_->raise();
    } else {
        window_->showNormal();
        window_->raise();
        window_->activateWindow();
    }
    return true;
}

QLabel *AppDelegate::progressTitle() const
{
    return progressUi_->progressTitle;
}
QProgressBar *AppDelegate::progressBar() const
{
    return progressUi_->progressBar;
}
QLabel *AppDelegate::progressDetail() const
{
    return progressUi_->progressDetail;
}
QPushButton *AppDelegate::progressCancel() const
{
    return progressUi_->progressCancel;
}
DragAndDropFilesInNSScrollView *AppDelegate::fileListView() const
{
    return mainUi_->fileListView;
}
DragAndDropFilesInNSImageView *AppDelegate::dropImageView() const
{
    return mainUi_->dropImageView;
}
QRadioButton *AppDelegate::copyModeRadio() const
{
    return mainUi_->copyModeRadio;
}
QRadioButton *AppDelegate::convertModeRadio() const
{
    return mainUi_->convertModeRadio;
}
QComboBox *AppDelegate::formatMenu() const
{
    return mainUi_->formatMenu;
}
QComboBox *AppDelegate::qualityMenu() const
{
    return mainUi_->qualityMenu;
}
QComboBox *AppDelegate::loudnessMenu() const
{
    return mainUi_->loudnessMenu;
}

QCheckBox *AppDelegate::tagFilesCheck() const
{
    return mainUi_->tagFilesCheck;
}
QCheckBox *AppDelegate::splitChaptersCheck() const
{
    return mainUi_->splitChaptersCheck;
}
QFileDialog *AppDelegate::openPanel() const
{
    return openPanel_;
}
QMessageBox *AppDelegate::currentAlert() const
{
    return currentAlert_;
}
SavePanel *AppDelegate::savePanel() const
{
    return savePanel_;
}
PreferencesDialog *AppDelegate::preferencesWindow() const
{
    return preferencesWindow_;
}
TrackPane *AppDelegate::trackPane() const
{
    return mainUi_->trackPane;
}
QToolButton *AppDelegate::languagesButton() const
{
    return mainUi_->languagesButton;
}
QAction *AppDelegate::languagesAction() const
{
    return mainUi_->languagesAction;
}
QCheckBox *AppDelegate::nameLanguageCheck() const
{
    return mainUi_->nameLanguageCheck;
}
QAction *AppDelegate::preferencesAction() const
{
    return mainUi_->preferencesAction;
}
AboutDialog *AppDelegate::aboutWindow() const
{
    return aboutWindow_;
}
QAction *AppDelegate::aboutAction() const
{
    return mainUi_->aboutAction;
}

std::optional<bool> AppDelegate::isProcessCancelledByUser() const
{
    if (!launched_)
        return std::nullopt;
    return cancelled_.load();
}

void AppDelegate::setProcessCancelledByUser(bool cancelled)
{
    cancelled_ = cancelled;
}

// ---- Commands

void AppDelegate::openMenuBTNClicked()
{
    showOpenPanel();
}
void AppDelegate::openToolBarBTNClicked()
{
    showOpenPanel();
}
void AppDelegate::removeItemsACTION()
{
    removeSelectedRows();
}
void AppDelegate::modeRBTNGClicked() {}
void AppDelegate::saveBTNClicked()
{
    Q_EMIT saveRequested();
    askForOutputFolder();
}

void AppDelegate::saveMenuBTNClicked()
{
    saveBTNClicked();
}

void AppDelegate::cancelBTNInsideProgressWindowClicked()
{
    // The runner stops its converter within a second, starts no further job and
    // removes the folder; this also holds before its first converter has started.
    setProcessCancelledByUser(true);
    extractionRunner_.cancel();
}

void AppDelegate::helpACTION()
{
    helpWindow_->begin();
}

void AppDelegate::preferencesACTION()
{
    if (preferencesWindow_) {
        preferencesWindow_->raise();
        return;
    }
    auto *dialog = new PreferencesDialog(QThread::idealThreadCount(), window_.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    preferencesWindow_ = dialog;
    dialog->open();
}

void AppDelegate::aboutACTION()
{
    if (aboutWindow_) {
        aboutWindow_->raise();
        return;
    }
    auto *dialog = new AboutDialog(window_.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    aboutWindow_ = dialog;
    dialog->open();
}

void AppDelegate::okBTNInsideHelpWindowClicked()
{
    helpWindow_->end();
}

void AppDelegate::showOpenPanel()
{
    if (openPanel_)
        return;
    auto *panel = new OpenPanel(window_.get(), Settings::takeFilesInsideFolders.read());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        if (result == QDialog::Accepted)
            addFiles(panel->selectedUrls());
    });
    openPanel_ = panel;
    panel->open();
}

void AppDelegate::removeSelectedRows()
{
    QList<int> rows;
    const QModelIndexList selected = fileListView()->selectionModel()->selectedRows();
    for (const QModelIndex &index : selected)
        rows.append(index.row());
    fileList_->removeRowsAt(rows);
}

void AppDelegate::clearList()
{
    QList<int> rows;
    for (int row = 0; row < fileList_->rowCount(); ++row)
        rows.append(row);
    fileList_->removeRowsAt(rows);
}

// ---- Sheets and alerts

void AppDelegate::showAnalyzingSheet()
{
    setProgressValue(0);
    progressTitle()->setText(tr(analyzingTitle));
    progressDetail()->hide();
    progressWindow_->begin();
}

void AppDelegate::showExtractingSheet()
{
    setProgressValue(0);
    progressTitle()->setText(tr(extractingTitle));
    progressDetail()->show();
    progressCancel()->show();
    progressWindow_->begin();
}

void AppDelegate::hideProgressSheet()
{
    setProgressValue(0);
    progressCancel()->hide();
    progressWindow_->end();
}

void AppDelegate::setProgressValue(double percent)
{
    const double bounded = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
    progressBar()->setValue(int(std::lround(bounded)));
}

QMessageBox *AppDelegate::showAlert(const QString &message, const QString &informativeText)
{
    auto *alert = new QMessageBox(window_.get());
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setText(message);
    alert->setInformativeText(informativeText);
    currentAlert_ = alert;
    alert->open();
    return alert;
}

QMessageBox *AppDelegate::showAlert(const ReportText &text)
{
    QMessageBox *alert = showAlert(text.message, text.informativeText);
    if (text.icon != ReportText::Icon::none)
        alert->setIcon(text.icon == ReportText::Icon::warning ? QMessageBox::Warning : QMessageBox::Information);
    if (!text.detailedText.isEmpty())
        alert->setDetailedText(text.detailedText);
    return alert;
}

// ---- Intake

void AppDelegate::filesAddedByDragAndDropWithNotification(const QString &name, const QVariantMap &userInfo)
{
    if (name == NotificationCenter::filesAddedByDragAndDrop)
        addDroppedFiles(userInfo);
}

namespace {

// A file location that keeps every byte of the name (QUrl::fromLocalFile would not).
QUrl exactLocation(const QString &path)
{
    return QUrl::fromEncoded(FileName::fileUrl(path));
}

} // namespace

void AppDelegate::addDroppedFiles(const QVariantMap &userInfo)
{
    QList<QUrl> locations;
    const QStringList paths = userInfo.value(NotificationCenter::filesKey).toStringList();
    for (const QString &path : paths)
        locations.append(exactLocation(path));
    addFiles(locations);
}

void AppDelegate::addFiles(const QList<QUrl> &locations)
{
    QStringList paths;
    for (const QUrl &location : locations)
        paths.append(location.isLocalFile() ? FileName::fromFileUrl(location.toEncoded()) : location.toString());
    intake_.add(paths, Settings::takeFilesInsideFolders.read());
}

void AppDelegate::startIntake()
{
    setProcessCancelledByUser(false);
    progressCancel()->hide();
    showAnalyzingSheet();
    updateSaveCommands();
}

void AppDelegate::takeIntakeRow(qsizetype index, qsizetype count, const FileRow &row)
{
    // Languages left out of the whole list are left out of later files too.
    FileRow chosen = row;
    for (qsizetype k = 0; k < chosen.audioLanguages.size(); ++k) {
        if (!languageFilter_->shows(chosen.audioLanguages.at(k)))
            chosen.chooseAudioTrack(k, false);
    }
    fileList_->append(std::move(chosen));
    setProgressValue(double(index + 1) / double(count) * 100.0);
}

void AppDelegate::finishIntake(const IntakeQueue::Closing &closing)
{
    updateSaveCommands();

    setProgressValue(0);
    progressWindow_->end();
    QStringList unopened;
    for (const QString &path : closing.refusedPaths)
        unopened.append(ReportText::refusedName(path, OpenPanel::nameLostInDecoding(path)));
    const ReportText::FolderNotes folders{closing.withoutAudio, closing.foldersWithoutAudio, closing.unreadableFolders};
    if (const std::optional<ReportText> text = ReportText::ofIntake(unopened, folders, closing.refusedReasons))
        showAlert(*text);
    Q_EMIT intakeFinished(unopened);
}

// ---- Saving

namespace {

// Every entry of the folder, hidden ones included, as file URLs in name order.
QList<QUrl> folderEntries(const QString &folder)
{
    QList<QUrl> urls;
    for (const QString &name : FileSystem::entryNames(folder))
        urls.append(exactLocation(folder + QLatin1Char('/') + name));
    return urls;
}

} // namespace

bool AppDelegate::canSave() const
{
    return !intake_.isRunning() && !extractionRunner_.isRunning() && fileList_->anyTrackChosen();
}

void AppDelegate::updateSaveCommands()
{
    const bool available = canSave();
    mainUi_->saveButton->setEnabled(available);
    mainUi_->saveToolBarAction->setEnabled(available);
    mainUi_->saveMenuAction->setEnabled(available);
}

void AppDelegate::askForOutputFolder()
{
    if (savePanel_ || !canSave())
        return;
    auto *panel = new SavePanel(
        window_.get(), SavePanel::startFolder(fileList_->rowCount() > 0 ? fileList_->row(0).filePath : QString()));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        savePanel_ = nullptr; // it deletes itself once closed
        prepareOutputFolder(result, result == QDialog::Accepted ? panel->chosenPath() : QString());
    });
    savePanel_ = panel;
    panel->open();
}

void AppDelegate::prepareOutputFolder(int panelResult, const QString &outputFolderPath)
{
    if (panelResult != QDialog::Accepted || outputFolderPath.isEmpty())
        return;
    SavePanel::rememberFolderOf(outputFolderPath);
    // Replacing and creating the folder is file work and happens on the runner's
    // worker, which also refuses a folder that holds one of the inputs.
    collectExtractionJobs(QDir::cleanPath(outputFolderPath));
}

void AppDelegate::collectExtractionJobs(const QString &outputFolderPath)
{
    const bool mp3 = Settings::forceMP3.read();
    const OutputChoice output = FormatMenus::stored();
    const Preferences preferences = Preferences::read();
    QList<ExtractionSource> sources;
    QList<FileListModel::RowKey> jobRows;
    runNotes_ = {};
    for (int index = 0; index < fileList_->rowCount(); ++index) {
        const FileRow &row = fileList_->row(index);
        sources.append(ExtractionSource::fromRow(row));
        // A file with audio but no track chosen is left out; the report names it.
        if (sources.last().audioTrackIDs.isEmpty() && !row.audioTrackIDs.isEmpty())
            runNotes_.unchosen.append(row.filePath);
        // The rows that give a job, in the order of the jobs.
        if (!sources.last().audioTrackIDs.isEmpty())
            jobRows.append(fileList_->keyOf(index));
        // The tree is kept only while folders are taken, as the Preferences show it.
        if (preferences.takeFilesInsideFolders && preferences.keepFolderTree)
            sources.last().outputSubfolder = row.foundInFolder;
    }
    const QList<ExtractionJob> jobs = ExtractionJob::collect(
        sources, outputFolderPath,
        ExtractionJob::Style{output, preferences.singlePass, Settings::nameFilesWithLanguage.read()});
    // The mode each job is built in, one line per job, for whoever reads our output.
    for (qsizetype i = 0; i < jobs.size(); ++i)
        writeDiagnosticLine(mp3 ? QStringLiteral("true") : QStringLiteral("false"));
    QStringList inputs;
    runNotes_.files = int(jobs.size());
    for (const ExtractionJob &job : jobs) {
        inputs.append(job.filePath);
        runNotes_.lossyToLossy += job.lossyToLossy;
    }
    // The alerts of the two specified modes stay as they are.
    if (output.format == OutputFormat::Id::Copy || output.format == OutputFormat::Id::MP3)
        runNotes_.lossyToLossy = 0;
    extractionRunner_.setJobsAtOnce(
        preferences.jobsAtOnce > 0
            ? preferences.jobsAtOnce
            : JobsAtOnce::automatic(output.row(), inputs, outputFolderPath, QThread::idealThreadCount()));
    startExtraction(jobs, outputFolderPath, jobRows);
}

void AppDelegate::startExtraction(const QList<ExtractionJob> &jobs, const QString &outputFolderPath,
                                  const QList<FileListModel::RowKey> &rows)
{
    if (extractionRunner_.isRunning())
        return;
    // What the last run did is over with a new Save.
    fileList_->clearStatuses();
    const bool tellsLossy = runNotes_.lossyToLossy > 0;
    // The panel asked before an existing item was chosen, so the runner may replace it.
    startRun({jobs, rows, outputFolderPath, tellsLossy}, ExtractionRunner::FolderUse::Replace);
}

void AppDelegate::retryFailedFiles()
{
    if (extractionRunner_.isRunning())
        return;
    RunPlan retry{{}, {}, lastRun_.outputFolder, lastRun_.tellsLossyToLossy};
    runNotes_ = {};
    for (const int position : runFollower_->failedJobs()) {
        retry.jobs.append(lastRun_.jobs.value(position));
        retry.rows.append(lastRun_.rows.value(position));
        runNotes_.lossyToLossy += retry.tellsLossyToLossy ? retry.jobs.last().lossyToLossy : 0;
    }
    if (retry.jobs.isEmpty())
        return;
    runNotes_.files = int(retry.jobs.size());
    // The folder holds the files the run wrote: it is used as it is, never replaced.
    startRun(retry, ExtractionRunner::FolderUse::Existing);
}

void AppDelegate::startRun(const RunPlan &plan, ExtractionRunner::FolderUse folder)
{
    setProcessCancelledByUser(false);
    lastRun_ = plan;
    // Rows for jobs handed over without one (no row has the key 0) show nothing.
    while (lastRun_.rows.size() < lastRun_.jobs.size())
        lastRun_.rows.append(0);
    QList<double> durations;
    for (const ExtractionJob &job : plan.jobs)
        durations.append(job.duration);
    showExtractingSheet();
    runFollower_->begin(lastRun_.rows, durations);
    if (folder == ExtractionRunner::FolderUse::Existing)
        extractionRunner_.startInExistingFolder(plan.jobs, plan.outputFolder);
    else
        extractionRunner_.start(plan.jobs, plan.outputFolder, folder == ExtractionRunner::FolderUse::Replace);
    updateSaveCommands();
}

void AppDelegate::finishExtraction(const ExtractionReport &report)
{
    // Asked while the sheet is still up: it is the active window while the user is here.
    const bool userAway = !windowIsActive();
    runFollower_->end(report);
    launcher_.hideProgress();
    hideProgressSheet();
    if (userAway)
        notifyRunEnded(report);
    if (report.replaced && report.replaced->fate == ExtractionReport::Replaced::Fate::SetAside)
        disposeOfReplaced(report);
    else
        endExtraction(report);
}

bool AppDelegate::windowIsActive() const
{
    for (const QWidget *active = QApplication::activeWindow(); active; active = active->parentWidget()) {
        if (active == window_.get())
            return true;
    }
    return false;
}

void AppDelegate::notifyRunEnded(const ExtractionReport &report)
{
    // A cancel came from the user, who is here; a run that could not start has its alert.
    if (report.cancelled || report.setupError)
        return;
    const QString folder = report.outputFolder;
    notification_->show(ReportText::notificationText(report), QString(), ReportText::showFolderText(),
                        [this, folder] { revealExtractedFiles(folderEntries(folder), folder); });
}

void AppDelegate::setDesktopBus(const QDBusConnection &bus)
{
    delete notification_;
    notification_ = new DesktopNotification(bus, desktopId, this);
    launcher_ = LauncherEntry(bus, desktopId);
}

void AppDelegate::disposeOfReplaced(ExtractionReport report)
{
    // Listed in the Trash, and restored, as the folder it was, not under its hidden name.
    if (!Trash::put(report.replaced->setAsidePath, report.outputFolder)) {
        askToDeleteReplaced(report);
        return;
    }
    report.replaced->fate = ExtractionReport::Replaced::Fate::MovedToTrash;
    endExtraction(report);
}

void AppDelegate::askToDeleteReplaced(const ExtractionReport &report)
{
    const ReportText text = ReportText::deleteReplacedQuestion(report);
    auto *question = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), text.message,
                                     QMessageBox::NoButton, window_.get());
    question->setInformativeText(text.informativeText);
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    QPushButton *deleteButton = question->addButton(ReportText::deleteText(), QMessageBox::DestructiveRole);
    // Keeping is the safe answer, so it is the one Return and Escape give.
    question->setDefaultButton(question->addButton(QMessageBox::Cancel));
    question->setEscapeButton(QMessageBox::Cancel);
    connect(question, &QMessageBox::finished, this, [this, question, deleteButton, report] {
        ExtractionReport settled = report;
        if (question->clickedButton() == deleteButton && !OutputFolder::remove(report.replaced->setAsidePath))
            settled.replaced->fate = ExtractionReport::Replaced::Fate::Deleted;
        endExtraction(settled);
    });
    deleteReplacedQuestion_ = question;
    question->open();
}

QMessageBox *AppDelegate::deleteReplacedQuestion() const
{
    return deleteReplacedQuestion_;
}

void AppDelegate::endExtraction(const ExtractionReport &report)
{
    updateSaveCommands();
    showExtractionReport(report);
    Q_EMIT extractionFinished(report);
    intake_.startWaiting();
}

void AppDelegate::showExtractionReport(const ExtractionReport &report)
{
    const QString folder = report.outputFolder;
    const std::optional<ReportText> text = ReportText::ofRun(report, FileSystem::linkStatus(folder).entry.has_value(),
                                                             runNotes_);
    if (!text)
        return;
    QMessageBox *alert = showAlert(*text);
    if (!text->offersShowInFinder)
        return;
    // The alert opened with its default "OK"; the second button reveals the folder's
    // contents as they are now, the written files and anything else in it.
    QPushButton *show = alert->addButton(ReportText::showInFinderText(), QMessageBox::ActionRole);
    connect(show, &QPushButton::clicked, this, [this, folder] { revealExtractedFiles(folderEntries(folder), folder); });
    if (!text->offersRetry || runFollower_->failedJobs().isEmpty())
        return;
    QPushButton *retry = alert->addButton(ReportText::retryText(), QMessageBox::ActionRole);
    // After the alert has gone, so that the new run's sheet is the one up.
    connect(retry, &QPushButton::clicked, this, &AppDelegate::retryFailedFiles, Qt::QueuedConnection);
}

void AppDelegate::revealExtractedFiles(const QList<QUrl> &files, const QString &outputFolderPath)
{
    fileManagerReveal_.showItems(files, exactLocation(outputFolderPath));
}

} // namespace tonvale
