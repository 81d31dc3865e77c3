// What the two drop views share: which drags they take and which paths a drop yields.
#pragma once

#include <QStringList>

class QDropEvent;
class QMimeData;

namespace tonvale {

class DroppedPaths {
public:
    // True when the drag carries locations (file URLs or other URLs); the views offer
    // the copy operation for those and let everything else through untouched.
    static bool carriesLocations(const QMimeData *data);

    // The local paths of the drag, in its order, keeping only those where something
    // exists that is not a folder; folders too with `withFolders` (they are searched
    // then). Web addresses are skipped.
    static QStringList collect(const QMimeData *data, bool withFolders = false);

    // The answer both views give to a drag entering or moving over them: copy,
    // always (QDragEnterEvent and QDragMoveEvent are QDropEvents).
    static void offerCopy(QDropEvent *event);

    // A drop on either view: accepted as a copy; when it carries locations, their
    // paths are collected (folders too while the Preferences take the files inside
    // folders) and posted. A drop without locations (plain text, say) leaves the
    // list alone.
    static void takeDrop(QDropEvent *event);

    // Posts FilesAddedByDragAndDrop with { "key": paths } on the default centre.
    static void post(const QStringList &paths);
};

} // namespace tonvale
