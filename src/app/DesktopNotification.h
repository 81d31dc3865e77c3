// A notification on the desktop through org.freedesktop.Notifications, with one action
// button; clicking it calls back here. Nothing happens when the bus has no
// notification service, or no bus is there.
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace tonvale {

class DesktopNotification : public QObject {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
    // The key of the one action each notification offers.
    static inline const QString actionKey = QStringLiteral("default");

    // On the session bus; `desktopId` names the application's desktop entry, whose
    // icon and name the desktop may show with the notification.
    explicit DesktopNotification(const QString &desktopId, QObject *parent = nullptr);
    DesktopNotification(const QDBusConnection &bus, const QString &desktopId, QObject *parent = nullptr);

    // Returns at once. `onAction` runs when the user chooses the action `actionText`,
    // at most once; it is dropped when the notification is closed.
    void show(const QString &summary, const QString &body, const QString &actionText, std::function<void()> onAction);

private Q_SLOTS:
    void actionInvoked(uint id, const QString &key);
    void notificationClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
    QString desktopId_;
    QHash<uint, std::function<void()>> actions_; // by the id the service gave
};

} // namespace tonvale
