// Choosing tracks in the desktop application: the track pane of the selected row,
// ticks from the keyboard, the languages filter over every row (also rows added
// later, and after a restart), names with languages, and Save writing exactly the
// ticked tracks.
#pragma once

#include "app/AppDelegate.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace tonvale {

class TrackChoiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void paneShowsEveryAudioTrackOfTheSelectedRow();
    void untickedTrackIsLeftOutOfTheSummaryAndTheSave();
    void languageFilterUnticksItsTracksInEveryRowAndIsRemembered();
    void namesCarryTheLanguageWhenAsked();

private:
    void intake(const QStringList &paths);
    // Saves into a new folder under the scratch folder; the names written, sorted.
    QStringList save(const QString &folderName);
    void selectRow(int row);

    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<QTemporaryDir> scratch_;
};

} // namespace tonvale
