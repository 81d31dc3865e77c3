// A stand-in for the desktop's notification service on a private bus: it records the
// notifications it is asked to show, and a test can have the user choose an action.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace tonvale::test {

class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification {
        uint id = 0;
        QString appName;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions; // key, text, key, text...
        QVariantMap hints;
    };

    // Registers the object and claims the service's name on `bus`.
    explicit FakeNotifications(const QDBusConnection &bus);
    ~FakeNotifications() override;

    bool isRegistered() const { return registered_; }
    const QList<Notification> &shown() const { return shown_; }
    // How many calls of any kind arrived, GetCapabilities included.
    int calls() const { return calls_; }
    // The user chose the action `key` of notification `id`.
    void chooseAction(uint id, const QString &key);

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout);
    QStringList GetCapabilities();
    void CloseNotification(uint id);

Q_SIGNALS:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
    bool registered_ = false;
    QList<Notification> shown_;
    int calls_ = 0;
};

} // namespace tonvale::test
