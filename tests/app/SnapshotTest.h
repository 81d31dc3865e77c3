// Snapshot rendering: the converter's arguments, real pictures from fixtures, the
// default picture, time limit, and the private per-worker scratch folders.
#pragma once

#include <QObject>

namespace tonvale {

class SnapshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seekText_data();
    void seekText();
    void creatorArgumentsAreTheTwelve();
    void videoGivesFrame200PixelsHigh();
    void portraitVideoGivesNarrowPicture();
    void zeroDurationTakesFirstFrame();
    void noFrameGivesDefaultPictureNotAStaleOne();
    void missingCreatorGivesDefaultPicture();
    void hangingCreatorIsStoppedAtTheTimeLimit();
    void workersRenderSideBySideInTheirOwnFolders();
    void workspaceIsPrivateAndGoesAway();
    void workspaceGoesAwayWhenTheApplicationIsTerminated();
};

} // namespace tonvale
