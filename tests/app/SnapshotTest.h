// Snapshot rendering: the converter's arguments, real pictures from fixtures, the
// default picture, time limit, and the private per-worker scratch folders.
#pragma once

#include <QObject>

namespace tonvale {

class SnapshotTest : public QObject {
    Q_OBJECT
public:
    // When, in the life of a started application, the termination signal reaches it.
    enum class SignalMoment {
        WorkspaceJustCreated, // the private folder has just appeared: start-up is still going
        StartUpBlocked,       // start-up waits for a running instance that does not answer
        IntakeRunning,        // the progress sheet is up and a snapshot is being rendered
        LoopRunning,          // the application answers calls: it is in its loop
    };
    Q_ENUM(SignalMoment)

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
    void workspaceGoesAwayWhenTheApplicationIsTerminated_data();
    void workspaceGoesAwayWhenTheApplicationIsTerminated();
};

} // namespace tonvale
