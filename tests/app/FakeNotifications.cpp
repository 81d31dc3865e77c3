// The fake notification service's registration and its records.
#include "FakeNotifications.h"

namespace tonvale::test {

namespace {
const QString name = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

FakeNotifications::FakeNotifications(const QDBusConnection &bus) : bus_(bus)
{
    // Signals are exported as well as slots, so a client on the bus can receive ActionInvoked and
    // NotificationClosed.
    registered_ = bus_.registerObject(path, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
        && bus_.registerService(name);
}

FakeNotifications::~FakeNotifications()
{
    bus_.unregisterService(name);
    bus_.unregisterObject(path);
}

void FakeNotifications::chooseAction(uint id, const QString &key)
{
    // ActionInvoked comes before NotificationClosed, the order a client sees when an action is
    // picked.
    Q_EMIT ActionInvoked(id, key);
    // As a service does once an action is chosen.
    Q_EMIT NotificationClosed(id, 2);
}

uint FakeNotifications::Notify(const QString &appName, uint /*replacesId*/, const QString &appIcon,
                               const QString &summary, const QString &body, const QStringList &actions,
                               const QVariantMap &hints, int /*expireTimeout*/)
{
    ++calls_;
    // Ids are 1-based positions in shown_: the first notification gets 1, the third gets 3.
    // replacesId is ignored, so each Notify adds a new entry under a new id.
    const uint id = uint(shown_.size()) + 1;
    shown_.append({id, appName, appIcon, summary, body, actions, hints});
    return id;
}

QStringList FakeNotifications::GetCapabilities()
{
    ++calls_;
    // Only these two capabilities are reported.
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

void FakeNotifications::CloseNotification(uint id)
{
    ++calls_;
    // Nothing is removed from shown_; only the closed signal is sent, with a reason code different
    // from the one chooseAction sends.
    Q_EMIT NotificationClosed(id, 3);
}

} // namespace tonvale::test
