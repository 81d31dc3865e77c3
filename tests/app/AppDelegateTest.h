// The controller with its real window, sheets and drop views: intake by drop and by
// the open panel, refusals and their alert, bar values, rows, list commands, mode, help.
#pragma once

#include "app/AppDelegate.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace tonvale {

class AppDelegateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void dropsOnBothViewsTakeFilesInOrderAndSkipFolders();
    void dropOfOnlyFoldersOpensAndClosesTheSheetQuietly();
    void openPanelCompletionAddsChosenFilesInOrder();
    void openPanelRefusesANameThatIsNotUtf8WithItsReason();
    void refusedFilesAreNamedInOneAlertAfterTheSheetCloses();
    void barMovesOnlyForTakenFiles();
    void sameFileTwiceGivesTwoIdenticalRows();
    void rowsForVideoWithoutAudioAndAudioOnlyFile();
    void listShowsPictureNameAudioSizeAndDuration();
    void removeTakesAllSelectedRowsAtOnce();
    void helpSheetLeavesListAndModeAlone();
    void modeButtonsWriteTheSetting();
    void missingCreatorGivesDefaultPicturesAndIntakeCompletes();
    void listGivenDuringAnIntakeFollowsIt();
    void lifecycleCancelFlagReopenAndClose();

private:
    // Runs addFiles and waits for the intake to end; returns the refused names.
    QStringList intake(const QStringList &paths);
    QStringList fileNamesOfRows() const;

    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<QTemporaryDir> scratch_;
};

} // namespace tonvale
