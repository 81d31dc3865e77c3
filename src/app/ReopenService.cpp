// The session-bus side of reopening the running application.
#include "app/ReopenService.h"

#include "app/AppDelegate.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMainWindow>

namespace tonvale {

ReopenService::ReopenService(AppDelegate &delegate) : QObject(&delegate), delegate_(delegate) {}

ReopenService::Role ReopenService::claim(const QList<QUrl> &files, const QDBusConnection &sessionBus)
{
    QDBusConnection bus = sessionBus;
    if (!bus.isConnected())
        return Role::Alone;
    // The object is put on the bus before the name is asked for, so its slots are there as soon as
    // the name is owned. Losing the name removes it again below.
    bus.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportScriptableSlots);
    // registerService fails while another connection owns the name, which means another instance
    // is running.
    if (bus.registerService(serviceName))
        return Role::First;
    bus.unregisterObject(QStringLiteral("/"));
    // No files means a plain "reopen" call; otherwise "open" is called, with the locations as its
    // argument.
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, QStringLiteral("/"), serviceName,
                                                       files.isEmpty() ? QStringLiteral("reopen")
                                                                       : QStringLiteral("open"));
    if (!files.isEmpty()) {
        QStringList locations;
        for (const QUrl &file : files)
            locations.append(QString::fromLatin1(file.toEncoded()));
        call << locations;
    }
    // Blocks this launch for up to 3000 ms waiting for the owner's reply.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    // An owner that does not answer is gone or stuck: better a second window than none.
    return reply.type() == QDBusMessage::ReplyMessage ? Role::Duplicate : Role::Alone;
}

void ReopenService::reopen()
{
    bool visible = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *widget : windows)
        visible = visible || (widget->isVisible() && !widget->isMinimized());
    delegate_.applicationShouldHandleReopen(visible);
}

void ReopenService::open(const QStringList &locations)
{
    QList<QUrl> files;
    for (const QString &location : locations)
        files.append(QUrl::fromEncoded(location.toLatin1()));
    delegate_.addFiles(files);
    // The window comes forward the same way as for a plain reopen, after the files are in the
    // list.
    reopen();
}

} // namespace tonvale
