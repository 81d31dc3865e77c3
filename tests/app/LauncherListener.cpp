// The launcher listener's match on the bus.
#include "LauncherListener.h"

namespace tonvale::test {

// Signals from any sender on the bus are matched, since the service name is left empty; only the
// object path, interface and member must agree.
LauncherListener::LauncherListener(const QDBusConnection &bus, const QString &objectPath)
{
    // connect() is not a const member of QDBusConnection, so a copy of the handle is made to call
    // it on.
    QDBusConnection connection = bus;
    listening_ = connection.connect(QString(), objectPath, QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                    QStringLiteral("Update"), this, SLOT(received(QString, QVariantMap)));
}

void LauncherListener::received(const QString &appUri, const QVariantMap &properties)
{
    // Each signal is kept in the order it arrived, for a test to read back through updates().
    updates_.append({appUri, properties});
}

} // namespace tonvale::test
