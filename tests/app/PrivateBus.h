// A D-Bus daemon of the test's own, so file manager calls never reach the desktop the
// tests happen to run on; two connections to it stand for the two ends of a call.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tonvale::test {

class PrivateBus {
public:
    // Starts the daemon and waits for its address; isValid() says whether it came up.
    PrivateBus();
    // Closes both connections and ends the daemon.
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isValid() const { return service_.isConnected() && client_.isConnected(); }
    // Where the daemon listens, for a child process's DBUS_SESSION_BUS_ADDRESS.
    QString address() const { return address_; }
    // The connection a fake service registers on, and the one the code under test calls from.
    QDBusConnection service() const { return service_; }
    QDBusConnection client() const { return client_; }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QString serviceName_;
    QString clientName_;
    QDBusConnection service_;
    QDBusConnection client_;
};

} // namespace tonvale::test
