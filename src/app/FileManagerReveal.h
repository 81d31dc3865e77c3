// "Show in Finder" on a Linux desktop: asks the session's file manager to show the
// written files selected, and opens the folder when no file manager answers the call.
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace tonvale {

class FileManagerReveal {
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.FileManager1");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/FileManager1");
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.FileManager1");

    // Opens a folder some other way; QDesktopServices::openUrl by default.
    using FolderOpener = std::function<bool(const QUrl &folder)>;

    // The session bus and the desktop's default handler for folders.
    FileManagerReveal();
    // Another bus (a test's private one) and another way of opening the folder.
    FileManagerReveal(const QDBusConnection &bus, FolderOpener openFolder);

    // Returns at once. With files, the file manager shows them selected (ShowItems);
    // with none, it shows the folder (ShowFolders). When the bus has no file manager,
    // or the call fails, the folder is opened with the FolderOpener instead.
    void showItems(const QList<QUrl> &files, const QUrl &folder) const;

private:
    QDBusConnection bus_;
    FolderOpener openFolder_;
};

} // namespace tonvale
