// What the two drop views share: which drags they take and which paths a drop yields.
#pragma once

#include <QStringList>

class QMimeData;

namespace tonvale {

class DroppedPaths {
public:
    // True when the drag carries locations (file URLs or other URLs); the views offer
    // the copy operation for those and let everything else through untouched.
    static bool carriesLocations(const QMimeData *data);

    // The local paths of the drag, in its order, keeping only those where something
    // exists that is not a folder (folders are not searched). Web addresses are skipped.
    static QStringList collect(const QMimeData *data);

    // Posts FilesAddedByDragAndDrop with { "key": paths } on the default centre.
    static void post(const QStringList &paths);
};

} // namespace tonvale
