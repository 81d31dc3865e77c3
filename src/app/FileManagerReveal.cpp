// The file manager call over D-Bus and its fallback.
#include "app/FileManagerReveal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QStringList>

namespace tonvale {

FileManagerReveal::FileManagerReveal()
    : FileManagerReveal(QDBusConnection::sessionBus(),
                        [](const QUrl &folder) { return QDesktopServices::openUrl(folder); })
{}

FileManagerReveal::FileManagerReveal(const QDBusConnection &bus, FolderOpener openFolder)
    : bus_(bus), openFolder_(std::move(openFolder))
{}

void FileManagerReveal::showItems(const QList<QUrl> &files, const QUrl &folder) const
{
    const FolderOpener openFolder = openFolder_;
    const QDBusConnectionInterface *registry = bus_.isConnected() ? bus_.interface() : nullptr;
    if (!registry || !registry->isServiceRegistered(serviceName).value()) {
        openFolder(folder);
        return;
    }

    QStringList uris;
    for (const QUrl &file : files)
        uris.append(file.toString(QUrl::FullyEncoded));
    const bool selectFiles = !uris.isEmpty();
    if (!selectFiles)
        uris.append(folder.toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName,
                                                       selectFiles ? QStringLiteral("ShowItems")
                                                                   : QStringLiteral("ShowFolders"));
    // No startup notification token of our own to hand over: an empty one is allowed.
    call << uris << QString();

    // Asynchronous, so a slow file manager never stalls the window; a failed call
    // still gets the folder opened.
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), nullptr);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [openFolder, folder](QDBusPendingCallWatcher *done) {
                         if (QDBusPendingReply<> reply = *done; reply.isError())
                             openFolder(folder);
                         done->deleteLater();
                     });
}

} // namespace tonvale
