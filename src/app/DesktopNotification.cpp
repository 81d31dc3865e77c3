// The notification call and the signals that answer it.
#include "app/DesktopNotification.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace tonvale {

DesktopNotification::DesktopNotification(const QString &desktopId, QObject *parent)
    : DesktopNotification(QDBusConnection::sessionBus(), desktopId, parent)
{}

// Without a connected bus nothing is subscribed and show returns at once, so the object does
// nothing.
DesktopNotification::DesktopNotification(const QDBusConnection &bus, const QString &desktopId, QObject *parent)
    : QObject(parent), bus_(bus), desktopId_(desktopId)
{
    if (!bus_.isConnected())
        return;
    // These signals come for every notification of the service, not only ours; the slots pick ours
    // by the ids kept in actions_.
    bus_.connect(serviceName, objectPath, interfaceName, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString)));
    bus_.connect(serviceName, objectPath, interfaceName, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint)));
}

void DesktopNotification::show(const QString &summary, const QString &body, const QString &actionText,
                               std::function<void()> onAction)
{
    if (!bus_.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName,
                                                       QStringLiteral("Notify"));
    // The hint ties the notification to the installed desktop entry; the same id goes in as the
    // icon name, and the action list is one key followed by its label.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), desktopId_}};
    // Replaces none; the service's own time limit.
    call << QStringLiteral("Tonvale") << uint(0) << desktopId_ << summary << body << QStringList{actionKey, actionText}
         << hints << int(-1);
    // Asynchronous, so a slow service never stalls the window; an error (no service
    // on the bus) is simply the end of it.
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // Only a successful reply gives the id under which the callback is kept; on an error the
    // callback is dropped and the action can never run.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onAction = std::move(onAction)](QDBusPendingCallWatcher *done) {
                if (QDBusPendingReply<uint> reply = *done; !reply.isError())
                    actions_.insert(reply.value(), onAction);
                done->deleteLater();
            });
}

void DesktopNotification::actionInvoked(uint id, const QString &key)
{
    if (key != actionKey)
        return;
    // take removes the entry, so an action runs at most once; an id that was never kept gives an
    // empty function and nothing happens.
    if (const std::function<void()> action = actions_.take(id))
        action();
}

void DesktopNotification::notificationClosed(uint id, uint /*reason*/)
{
    // Closing, for any reason, forgets the callback, so the map does not grow with every
    // notification shown.
    actions_.remove(id);
}

} // namespace tonvale
