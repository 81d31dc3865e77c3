// The private D-Bus daemon: a minimal session-type configuration with no service
// activation, listening on an abstract socket: no file to leave behind, and no limit
// on the length of the scratch folder's path (a socket path may not exceed 107 bytes).
#include "PrivateBus.h"

#include <QFile>
#include <QUuid>

namespace tonvale::test {

namespace {

QDBusConnection connectTo(const QString &address, const QString &name)
{
    if (address.isEmpty())
        return QDBusConnection(name);
    return QDBusConnection::connectToBus(address, name);
}

} // namespace

PrivateBus::PrivateBus()
    : serviceName_(QStringLiteral("tonvale-test-service-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      clientName_(QStringLiteral("tonvale-test-client-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      service_(serviceName_),
      client_(clientName_)
{
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig>\n"
                              "  <type>session</type>\n"
                              "  <listen>unix:abstract=%1</listen>\n"
                              "  <policy context=\"default\">\n"
                              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                              "    <allow eavesdrop=\"true\"/>\n"
                              "    <allow own=\"*\"/>\n"
                              "  </policy>\n"
                              "</busconfig>\n")
                   .arg(QStringLiteral("tonvale-test-bus-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
                   .toUtf8());
    file.close();

    daemon_.start(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // Generous: a loaded machine may take a while to start the daemon.
    if (!daemon_.waitForStarted(30000))
        return;
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(30000)) {}
    if (daemon_.canReadLine())
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    service_ = connectTo(address_, serviceName_);
    client_ = connectTo(address_, clientName_);
}

PrivateBus::~PrivateBus()
{
    QDBusConnection::disconnectFromBus(serviceName_);
    QDBusConnection::disconnectFromBus(clientName_);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(3000)) {
            daemon_.kill();
            daemon_.waitForFinished(3000);
        }
    }
}

} // namespace tonvale::test
