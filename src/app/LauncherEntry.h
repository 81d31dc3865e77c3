// The run's progress on the dock or taskbar entry of the application: the Update
// signal of com.canonical.Unity.LauncherEntry, which task managers and docks listen
// for on the session bus. Nothing happens when none listens or there is no bus.
#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace tonvale {

class LauncherEntry {
public:
    static inline const QString interfaceName = QStringLiteral("com.canonical.Unity.LauncherEntry");

    // The session bus, for the desktop entry `desktopId` ("org.tonvale.Tonvale").
    explicit LauncherEntry(const QString &desktopId);
    // Another bus (a test's private one).
    LauncherEntry(const QDBusConnection &bus, const QString &desktopId);

    // "application://<desktopId>.desktop", the entry the listeners match.
    QString appUri() const;
    // The object the signal comes from: "/com/canonical/unity/launcherentry/<digits>".
    QString objectPath() const;

    // Shows `fraction` (0 to 1) on the entry; a change of less than a percent is not sent.
    void showProgress(double fraction);
    // Takes the progress off the entry.
    void hideProgress();

private:
    void send(const QVariantMap &properties);

    QDBusConnection bus_;
    QString desktopId_;
    std::optional<int> shownPercent_; // nothing while hidden
};

} // namespace tonvale
