// Choosing tracks in the desktop application: the track pane of the selected row,
// ticks from the keyboard, the languages filter over every row (also rows added
// later, and after a restart), names with languages, and Save writing exactly the
// ticked tracks.
#pragma once

#include "support/app/AppTestCase.h"

namespace tonvale {

class TrackChoiceTest : public test::AppTestCase {
    Q_OBJECT
private Q_SLOTS:
    void paneShowsEveryAudioTrackOfTheSelectedRow();
    void untickedTrackIsLeftOutOfTheSummaryAndTheSave();
    void languageFilterUnticksItsTracksInEveryRowAndIsRemembered();
    void languageFilterShowsOnTheButtonAndOffersOnlyAndAll();
    void namesCarryTheLanguageWhenAsked();

private:
    // Saves into a new folder under the scratch folder; the names written, sorted.
    QStringList save(const QString &folderName);
    void selectRow(int row);
};

} // namespace tonvale
