// The application controller: window set-up, intake on a worker pool, sheets, alerts
// and the list commands.
#include "app/AppDelegate.h"

#include "app/DragAndDropFilesInNSImageView.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/FailureText.h"
#include "app/LanguageFilter.h"
#include "app/NotificationCenter.h"
#include "app/OpenPanel.h"
#include "app/Preferences.h"
#include "app/SavePanel.h"
#include "app/SheetDialog.h"
#include "app/Snapshot.h"
#include "app/TrackPane.h"
#include "app/WindowMemory.h"
#include "extract/JobsAtOnce.h"
#include "tools/Diagnostics.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"
#include "tools/Resources.h"

#include "ui_HelpWindow.h"
#include "ui_MainWindow.h"
#include "ui_ProgressWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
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
    // probes stop; the pipeline waits for its thread when it goes.
    intake_.cancel();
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
    DragAndDropFilesInNSScrollView *view = mainUi_->fileListView;
    view->setModel(fileList_);
    view->setIconSize(QSize(FileListModel::pictureWidth, FileListModel::pictureHeight));
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(FileListModel::pictureHeight + 6);
    // Fixed widths: fitting columns to their contents would measure every row again
    // at each append, which a long intake feels as stalls of the window.
    QHeaderView *header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(FileListModel::audioColumn, QHeaderView::Stretch);
    view->setColumnWidth(FileListModel::pictureColumn, FileListModel::pictureWidth + 8);
    view->setColumnWidth(FileListModel::fileNameColumn, 240);
    view->setColumnWidth(FileListModel::sizeColumn, 90);
    view->setColumnWidth(FileListModel::durationColumn, 100);
    // The size and the widths of the last run, once the defaults above are in place.
    new WindowMemory(window_.get(), header, this);

    window_->setWindowIcon(appIcon());

    (forceMP3() ? mainUi_->mp3ModeRadio : mainUi_->copyModeRadio)->setChecked(true);
    progressUi_->progressCancel->hide();

    connect(mainUi_->openMenuAction, &QAction::triggered, this, &AppDelegate::openMenuBTNClicked);
    connect(mainUi_->openToolBarAction, &QAction::triggered, this, &AppDelegate::openToolBarBTNClicked);
    connect(mainUi_->removeAction, &QAction::triggered, this, &AppDelegate::removeItemsACTION);
    connect(mainUi_->saveButton, &QPushButton::clicked, this, &AppDelegate::saveBTNClicked);
    connect(mainUi_->saveToolBarAction, &QAction::triggered, this, &AppDelegate::saveBTNClicked);
    connect(mainUi_->saveMenuAction, &QAction::triggered, this, &AppDelegate::saveMenuBTNClicked);
    connect(mainUi_->helpAction, &QAction::triggered, this, &AppDelegate::helpACTION);
    connect(mainUi_->preferencesAction, &QAction::triggered, this, &AppDelegate::preferencesACTION);
    // The platform's own shortcut for preferences where it has one.
    const QList<QKeySequence> preferencesKeys = QKeySequence::keyBindings(QKeySequence::Preferences);
    mainUi_->preferencesAction->setShortcuts(
        preferencesKeys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Comma)} : preferencesKeys);
    connect(mainUi_->quitAction, &QAction::triggered, window_.get(), &QMainWindow::close);
    connect(mainUi_->modeButtonGroup, &QButtonGroup::buttonClicked, this, &AppDelegate::modeRBTNGClicked);
    // The mode lives only in the setting; the buttons write it when the user picks one.
    connect(mainUi_->modeButtonGroup, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *button) { QSettings().setValue(forceMP3Key, button == mainUi_->mp3ModeRadio); });
    setUpTrackChoice();
    connect(progressUi_->progressCancel, &QPushButton::clicked, this,
            &AppDelegate::cancelBTNInsideProgressWindowClicked);
    connect(helpUi_->okButton, &QPushButton::clicked, this, &AppDelegate::okBTNInsideHelpWindowClicked);

    // The runner lives on this thread and emits here: both arrive queued behind the
    // worker's own posts, so the bar never moves after the sheet is down.
    connect(&extractionRunner_, &ExtractionRunner::progressChanged, this, &AppDelegate::setProgressValue);
    connect(&extractionRunner_, &ExtractionRunner::finished, this, &AppDelegate::finishExtraction);
}

void AppDelegate::setUpTrackChoice()
{
    languageFilter_ = new LanguageFilter(this);
    auto *menu = new QMenu(mainUi_->languagesButton);
    mainUi_->languagesButton->setMenu(menu);
    // Built when it opens, so that it counts the rows of that moment.
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu] { languageFilter_->fillMenu(menu, fileList_->arrangedObjects()); });
    connect(languageFilter_, &LanguageFilter::changed, this, [this](const QString &key, bool shown) {
        fileList_->chooseTracksByLanguage([&key](const QString &tag) { return LanguageFilter::keyOf(tag) == key; },
                                          shown);
        showTracksOfCurrentRow();
    });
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

    mainUi_->nameLanguageCheck->setChecked(nameFilesWithLanguage());
    connect(mainUi_->nameLanguageCheck, &QCheckBox::clicked, this,
            [](bool checked) { QSettings().setValue(nameFilesWithLanguageKey, checked); });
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
QRadioButton *AppDelegate::mp3ModeRadio() const
{
    return mainUi_->mp3ModeRadio;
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

bool AppDelegate::nameFilesWithLanguage()
{
    return QSettings().value(nameFilesWithLanguageKey, false).toBool();
}

bool AppDelegate::forceMP3()
{
    return QSettings().value(forceMP3Key, false).toBool();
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

void AppDelegate::okBTNInsideHelpWindowClicked()
{
    helpWindow_->end();
}

void AppDelegate::showOpenPanel()
{
    if (openPanel_)
        return;
    auto *panel = new OpenPanel(window_.get());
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

// ---- Sheets and alerts

void AppDelegate::showAnalyzingSheet()
{
    setProgressValue(0);
    progressTitle()->setText(tr(analyzingTitle));
    progressWindow_->begin();
}

void AppDelegate::showExtractingSheet()
{
    setProgressValue(0);
    progressTitle()->setText(tr(extractingTitle));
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

// The name the unopened-files alert shows for a location, with the reason when the
// name itself is why the file cannot be opened.
QString shownName(const QString &path)
{
    const QString name = FileName::forDisplay(path.section(QLatin1Char('/'), -1));
    if (!OpenPanel::nameLostInDecoding(path))
        return name;
    return name + AppDelegate::tr(" (its name is not valid UTF-8; drop the file on the window instead)");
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
    // The progress sheet serves one run at a time: files given during an extraction
    // wait for it, as they wait for an intake.
    if (intake_.isRunning() || extractionRunner_.isRunning()) {
        pendingIntakes_.append(locations);
        return;
    }
    startIntake(locations);
}

void AppDelegate::startIntake(const QList<QUrl> &locations)
{
    setProcessCancelledByUser(false);
    progressCancel()->hide();
    unopenedFileNames_.clear();
    showAnalyzingSheet();

    QStringList paths;
    QStringList names;
    for (const QUrl &location : locations) {
        const QString path = location.isLocalFile() ? FileName::fromFileUrl(location.toEncoded()) : location.toString();
        paths.append(path);
        names.append(shownName(path));
    }
    intake_.start(
        paths, intakePipelineOptions(),
        [this, names](IntakePipeline::File &&file) {
            takeIntakeResult(file.index, names.size(), names.value(file.index),
                             file.taken() ? std::move(file.row) : std::nullopt);
        },
        [this] { finishIntake(); });
    updateSaveCommands();
}

IntakePipeline::Options AppDelegate::intakePipelineOptions()
{
    IntakePipeline::Options options;
    options.workers = intakeOptions_.workers;
    options.timeLimit = intakeOptions_.probeTimeLimit;
    // Intake work yields the processor to the window: the intake thread, its pool
    // threads and the probe and converter processes they start all inherit the lower
    // priority, so a busy machine still repaints the sheet promptly.
    options.niceIncrement = 5;
    // The snapshot is rendered on the worker that probed the file, in that worker's
    // own folder, so pictures of files probed side by side never overwrite each other.
    SnapshotWorkspace *workspace = &snapshotWorkspace_;
    const auto snapshotLimit = intakeOptions_.snapshotTimeLimit;
    options.onWorker = [workspace, stop = intake_.cancelFlag(), snapshotLimit](ProbeBatch::Result &result) {
        if (result.intake.taken && result.row)
            result.row->snapShot = Snapshot::make(result.probe, workspace->folderForCurrentThread(), snapshotLimit,
                                                  stop);
    };
    return options;
}

void AppDelegate::takeIntakeResult(qsizetype index, qsizetype count, const QString &fileName,
                                   const std::optional<FileRow> &row)
{
    if (row) {
        // Languages left out of the whole list are left out of later files too.
        FileRow chosen = *row;
        for (qsizetype k = 0; k < chosen.audioLanguages.size(); ++k) {
            if (!languageFilter_->shows(chosen.audioLanguages.at(k)))
                chosen.chooseAudioTrack(k, false);
        }
        fileList_->append(std::move(chosen));
        setProgressValue(double(index + 1) / double(count) * 100.0);
    } else {
        unopenedFileNames_.append(fileName);
    }
}

void AppDelegate::finishIntake()
{
    updateSaveCommands();

    setProgressValue(0);
    progressWindow_->end();
    const QStringList unopened = unopenedFileNames_;
    unopenedFileNames_.clear();
    if (!unopened.isEmpty())
        showAlert(tr(unopenedFilesMessage),
                  unopened.join(QStringLiteral(", ")) + QStringLiteral("\n\n") + tr("Questions? : ") + supportAddress);
    Q_EMIT intakeFinished(unopened);

    if (!pendingIntakes_.isEmpty())
        startIntake(pendingIntakes_.takeFirst());
}

// ---- Saving

void AppDelegate::updateSaveCommands()
{
    const bool available = !intake_.isRunning() && !extractionRunner_.isRunning();
    mainUi_->saveButton->setEnabled(available);
    mainUi_->saveToolBarAction->setEnabled(available);
    mainUi_->saveMenuAction->setEnabled(available);
}

void AppDelegate::askForOutputFolder()
{
    if (savePanel_ || intake_.isRunning() || extractionRunner_.isRunning())
        return;
    auto *panel = new SavePanel(window_.get());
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
    // Replacing and creating the folder is file work and happens on the runner's
    // worker, which also refuses a folder that holds one of the inputs.
    collectExtractionJobs(QDir::cleanPath(outputFolderPath));
}

void AppDelegate::collectExtractionJobs(const QString &outputFolderPath)
{
    const bool mp3 = forceMP3();
    const Preferences preferences = Preferences::read();
    const QList<ExtractionJob> jobs = ExtractionJob::collect(
        fileList_->arrangedObjects(), outputFolderPath,
        ExtractionJob::Style{mp3, preferences.singlePass, nameFilesWithLanguage()});
    // The mode each job is built in, one line per job, for whoever reads our output.
    for (qsizetype i = 0; i < jobs.size(); ++i)
        writeDiagnosticLine(mp3 ? QStringLiteral("true") : QStringLiteral("false"));
    QStringList inputs;
    for (const ExtractionJob &job : jobs)
        inputs.append(job.filePath);
    extractionRunner_.setJobsAtOnce(
        preferences.jobsAtOnce > 0 ? preferences.jobsAtOnce
                                   : JobsAtOnce::automatic(mp3, inputs, outputFolderPath, QThread::idealThreadCount()));
    startExtraction(jobs, outputFolderPath);
}

void AppDelegate::startExtraction(const QList<ExtractionJob> &jobs, const QString &outputFolderPath)
{
    if (extractionRunner_.isRunning())
        return;
    setProcessCancelledByUser(false);
    showExtractingSheet();
    // The panel asked before an existing item was chosen, so the runner may replace it.
    extractionRunner_.start(jobs, outputFolderPath, true);
    updateSaveCommands();
}

void AppDelegate::finishExtraction(const ExtractionReport &report)
{
    hideProgressSheet();
    updateSaveCommands();
    showExtractionReport(report);
    Q_EMIT extractionFinished(report);
    if (!pendingIntakes_.isEmpty() && !intake_.isRunning())
        startIntake(pendingIntakes_.takeFirst());
}

namespace {

// Every entry of the folder, hidden ones included, as file URLs in name order.
QList<QUrl> folderEntries(const QString &folder)
{
    QList<QUrl> urls;
    for (const QString &name : FileSystem::entryNames(folder))
        urls.append(exactLocation(folder + QLatin1Char('/') + name));
    return urls;
}

// The converter's last complaint about a failed job, or the runner's reason when the
// converter said nothing.
QString lastComplaint(const ExtractionReport::FailedJob &job)
{
    return job.lastErrorLines.isEmpty() ? FailureText::of(job.failure)
                                        : FileName::forDisplay(job.lastErrorLines.last());
}

} // namespace

// Below the failed files: nothing of them is in the folder, or which incomplete files
// could not be removed from it.
QString AppDelegate::notWrittenText(const QStringList &leftBehind)
{
    if (leftBehind.isEmpty())
        return tr("The tracks of these file(s) were not written.");
    QStringList names;
    for (const QString &left : leftBehind)
        names.append(FileName::forDisplay(left.section(QLatin1Char('/'), -1)));
    return tr("The tracks of these file(s) were not written; these incomplete file(s) could not be removed:\n")
        + names.join(QLatin1Char('\n'));
}

void AppDelegate::showExtractionReport(const ExtractionReport &report)
{
    const QString folder = report.outputFolder;
    const QString shownFolder = FileName::forDisplay(folder);
    const QString questions = tr(questionsPrefix) + supportAddress;

    // The report, not the flag, decides: a Cancel that came after the last converter
    // had already ended leaves a complete folder, and that deserves its report.
    if (report.cancelled) {
        // The runner removed the folder; only a folder left behind is worth a word.
        for (const ExtractionReport::FailedJob &failure : report.failedJobs) {
            if (failure.filePath == folder && FileSystem::linkStatus(folder).entry) {
                QMessageBox *alert = showAlert(tr("The folder of the cancelled extraction could not be removed:\n")
                                                   + shownFolder,
                                               FailureText::of(failure.failure) + QStringLiteral("\n\n") + questions);
                alert->setIcon(QMessageBox::Warning);
            }
        }
        return;
    }

    if (report.setupError) {
        QMessageBox *alert = showAlert(tr("No audio was extracted."),
                                       FailureText::of(*report.setupError) + QStringLiteral("\n\n") + questions);
        alert->setIcon(QMessageBox::Warning);
        return;
    }

    QMessageBox *alert = nullptr;
    if (report.failedJobs.isEmpty()) {
        alert = showAlert(tr(extractedMessage) + shownFolder, questions);
        alert->setIcon(QMessageBox::Information);
    } else {
        QStringList named;
        QStringList details;
        QStringList leftBehind;
        for (const ExtractionReport::FailedJob &failure : report.failedJobs) {
            named.append(FileName::forDisplay(failure.filePath.section(QLatin1Char('/'), -1)) + QStringLiteral(": ")
                         + lastComplaint(failure));
            leftBehind.append(failure.leftBehind);
            details.append(FileName::forDisplay(failure.filePath) + QStringLiteral("\n")
                           + FailureText::of(failure.failure)
                           + (failure.lastErrorLines.isEmpty()
                                  ? QString()
                                  : QStringLiteral("\n") + failure.lastErrorLines.join(QLatin1Char('\n'))));
        }
        alert = showAlert(tr("%1 audio file(s) extracted to:\n").arg(report.writtenFiles.size()) + shownFolder,
                          tr("These file(s) could not be converted:\n") + named.join(QLatin1Char('\n'))
                              + QStringLiteral("\n") + notWrittenText(leftBehind) + QStringLiteral("\n\n") + questions);
        alert->setIcon(QMessageBox::Warning);
        alert->setDetailedText(details.join(QStringLiteral("\n\n")));
    }
    // The alert opened with its default "OK"; the second button reveals the folder's
    // contents as they are now, the written files and anything else in it.
    QPushButton *show = alert->addButton(tr(showInFinderText), QMessageBox::ActionRole);
    connect(show, &QPushButton::clicked, this, [this, folder] { revealExtractedFiles(folderEntries(folder), folder); });
}

void AppDelegate::revealExtractedFiles(const QList<QUrl> &files, const QString &outputFolderPath)
{
    fileManagerReveal_.showItems(files, exactLocation(outputFolderPath));
}

} // namespace tonvale
