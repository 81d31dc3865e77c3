// The Save flow of the desktop application with the real converter on generated
// fixtures: the save panel, the run under the progress sheet, Cancel, the closing
// report and "Show in Finder".
#pragma once

#include "FakeFileManager.h"
#include "PrivateBus.h"
#include "support/ResourcesOverride.h"
#include "support/app/AppTestCase.h"
#include "support/app/AppTestSupport.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class QMessageBox;

namespace tonvale {

class SaveFlowTest : public test::AppTestCase {
    Q_OBJECT
private Q_SLOTS:
    // The shared start and end, and a file manager on a bus of the test's own.
    void init();
    void cleanup();

    void saveWritesEveryTrackAndReportsTheFolder();
    void existingItemIsReplacedOnlyAfterTheQuestion_data();
    void existingItemIsReplacedOnlyAfterTheQuestion();
    void replacedFolderGoesToTheTrashUnderItsOwnName();
    void replaceThatWritesNothingPutsTheOldFolderBack_data();
    void replaceThatWritesNothingPutsTheOldFolderBack();
    void withoutATrashTheUserIsAskedBeforeDeleting_data();
    void withoutATrashTheUserIsAskedBeforeDeleting();
    void saveIsOfferedOnlyWithAChosenTrack_data();
    void saveIsOfferedOnlyWithAChosenTrack();
    void cancelDuringTheSecondOfThreeJobsRemovesTheFolder();
    void cancelBeforeTheFirstJobLeavesNoFolder();
    void closingTheApplicationMidRunStopsTheConverter();
    void failedJobIsNamedWithTheConverterComplaint();
    void failedJobsLeaveNoPartialFileOrNameIt();
    void missingConverterIsReportedAsAWarning();
    void saveIsUnavailableDuringIntakeAndRun();
    void modeTraceLineIsPrintedForEveryJob();
    void preferencesAreStoredAndReadWhenSaveStarts();
    void formatMenusAreStoredAndReadWhenSaveStarts();
    void splitAtChaptersIsRememberedAndSplitsTheSave();
    void loudnessMenuIsRememberedAndNamesTheTracksItHeldBack();
    void cancelStopsEveryRunningConverter();
    void reportUnderParallelJobsKeepsJobOrder();
    void closingTheApplicationStopsEveryRunningConverter();
    void namesThatAreNotUtf8AreKeptFromDropToOutputs();

private:
    // Opens the save panel with `trigger`, chooses `name` in the scratch folder and
    // accepts it; returns the chosen path, or an empty text when no panel opened.
    QString chooseFolder(const QString &name, const std::function<void()> &trigger);
    // Save into `name`, which exists, answering "Replace"; the chosen path.
    QString replaceFolder(const QString &name);
    QString chooseFolder(const QString &name);
    // Waits for the run to end; the report, or nothing when it did not end in time.
    std::optional<ExtractionReport> waitForRun();
    // A resources folder whose converter is a shell script with `body` before it
    // hands over to the real one (ConverterScript), until the test ends; its log.
    QString converterScriptFolder(const QString &body);
    QStringList fileNamesOfRows() const;

    std::unique_ptr<test::PrivateBus> bus_;
    std::unique_ptr<test::FakeFileManager> fileManager_;
    QList<QUrl> openedFolders_;
    std::unique_ptr<test::ConverterScript> converter_;
    // A resources folder of a test's own making.
    std::unique_ptr<QTemporaryDir> resources_;
    std::unique_ptr<test::ResourcesOverride> resourcesOverride_;
};

} // namespace tonvale
