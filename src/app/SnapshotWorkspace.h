// The application's private scratch folder for snapshots: created for this process
// only (owner-only access), one subfolder per worker thread, removed when it goes.
#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QTemporaryDir>

#include <optional>

class QThread;

namespace tonvale {

class SnapshotWorkspace {
public:
    // Creates the folder under the per-user runtime folder when there is one,
    // else under the system's temporary folder.
    SnapshotWorkspace();
    SnapshotWorkspace(const SnapshotWorkspace &) = delete;
    SnapshotWorkspace &operator=(const SnapshotWorkspace &) = delete;

    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }

    // The calling thread's own subfolder, created on first use; nothing when the
    // workspace or the subfolder could not be made. Safe from any thread.
    std::optional<QString> folderForCurrentThread();

private:
    QTemporaryDir folder_;
    QMutex mutex_;
    QHash<QThread *, QString> threadFolders_;
};

} // namespace tonvale
