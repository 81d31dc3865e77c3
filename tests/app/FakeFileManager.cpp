// The fake file manager's registration and its recorded calls.
#include "FakeFileManager.h"

#include <QDBusError>

namespace tonvale::test {

namespace {
// The well-known name and object path of the FileManager1 interface; claiming them on the given
// bus sends the file manager calls made there to this object.
const QString name = QStringLiteral("org.freedesktop.FileManager1");
const QString path = QStringLiteral("/org/freedesktop/FileManager1");
} // namespace

FakeFileManager::FakeFileManager(const QDBusConnection &bus) : bus_(bus)
{
    // The object is exported before the name is claimed; && skips the claim if the export fails,
    // so registered_ is true only when both succeed.
    registered_ = bus_.registerObject(path, this, QDBusConnection::ExportAllSlots) && bus_.registerService(name);
}

FakeFileManager::~FakeFileManager()
{
    // Released in the reverse order of registration.
    bus_.unregisterService(name);
    bus_.unregisterObject(path);
}

void FakeFileManager::ShowItems(const QStringList &uris, const QString &startupId)
{
    record(QStringLiteral("ShowItems"), uris, startupId);
}

void FakeFileManager::ShowFolders(const QStringList &uris, const QString &startupId)
{
    record(QStringLiteral("ShowFolders"), uris, startupId);
}

void FakeFileManager::ShowItemProperties(const QStringList &uris, const QString &startupId)
{
    record(QStringLiteral("ShowItemProperties"), uris, startupId);
}

void FakeFileManager::record(const QString &method, const QStringList &uris, const QString &startupId)
{
    calls_.append({method, uris, startupId});
    // The call is recorded before the error reply, so a failing call still counts in calls();
    // sendErrorReply from QDBusContext takes the place of the normal empty reply.
    if (failing_)
        sendErrorReply(QDBusError::Failed, QStringLiteral("The file manager could not show the items."));
}

} // namespace tonvale::test
