// The controller with its real window, sheets and drop views: intake by drop and by
// the open panel, refusals and their alert, bar values, rows, list commands, mode, help.
#pragma once

#include "support/app/AppTestCase.h"

namespace tonvale {

class AppDelegateTest : public test::AppTestCase {
    Q_OBJECT
private Q_SLOTS:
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
    QStringList fileNamesOfRows() const;
};

} // namespace tonvale
