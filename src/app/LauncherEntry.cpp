// The launcher entry's Update signal.
#include "app/LauncherEntry.h"

#include <QDBusMessage>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace tonvale {

LauncherEntry::LauncherEntry(const QString &desktopId) : LauncherEntry(QDBusConnection::sessionBus(), desktopId) {}

LauncherEntry::LauncherEntry(const QDBusConnection &bus, const QString &desktopId) : bus_(bus), desktopId_(desktopId) {}

QString LauncherEntry::appUri() const
{
    return QStringLiteral("application://%1.desktop").arg(desktopId_);
}

QString LauncherEntry::objectPath() const
{
    // Listeners go by the app URI; the path only needs to be a valid one of our own,
    // the same in every run, so it is a checksum of the URI.
    const QByteArray uri = appUri().toUtf8();
    return QStringLiteral("/com/canonical/unity/launcherentry/%1").arg(qChecksum(uri));
}

void LauncherEntry::showProgress(double fraction)
{
    const double bounded = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const int percent = int(std::lround(bounded * 100));
    if (shownPercent_ == percent)
        return;
    shownPercent_ = percent;
    send({{QStringLiteral("progress"), double(percent) / 100}, {QStringLiteral("progress-visible"), true}});
}

void LauncherEntry::hideProgress()
{
    if (!shownPercent_)
        return;
    shownPercent_.reset();
    send({{QStringLiteral("progress-visible"), false}});
}

void LauncherEntry::send(const QVariantMap &properties)
{
    if (!bus_.isConnected())
        return;
    QDBusMessage update = QDBusMessage::createSignal(objectPath(), interfaceName, QStringLiteral("Update"));
    update << appUri() << properties;
    bus_.send(update);
}

} // namespace tonvale
