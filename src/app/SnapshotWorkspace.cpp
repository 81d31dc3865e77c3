// Private snapshot folders: no other user can read the pictures or plant files there,
// and workers never share a snapshot path.
#include "app/SnapshotWorkspace.h"

#include "tools/Diagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace tonvale {

namespace {

QString scratchParent()
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;
    return QDir::tempPath();
}

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

SnapshotWorkspace::SnapshotWorkspace() : folder_(QDir(scratchParent()).filePath(QStringLiteral("tonvale-XXXXXX")))
{
    if (!folder_.isValid()) {
        writeDiagnosticLine(QStringLiteral("could not create the snapshot folder: ") + folder_.errorString());
        return;
    }
    // QTemporaryDir already makes it 0700; say so explicitly, it is what keeps it private.
    QFile::setPermissions(folder_.path(), ownerOnly);
}

std::optional<QString> SnapshotWorkspace::folderForCurrentThread()
{
    if (!folder_.isValid())
        return std::nullopt;
    QMutexLocker lock(&mutex_);
    QThread *thread = QThread::currentThread();
    const auto found = threadFolders_.constFind(thread);
    if (found != threadFolders_.constEnd())
        return *found;
    const QString sub = QDir(folder_.path()).filePath(QStringLiteral("worker-%1").arg(threadFolders_.size() + 1));
    if (!QDir().mkpath(sub) || !QFile::setPermissions(sub, ownerOnly)) {
        writeDiagnosticLine(QStringLiteral("could not create the snapshot folder ") + sub);
        return std::nullopt;
    }
    threadFolders_.insert(thread, sub);
    return sub;
}

} // namespace tonvale
