// Listens on a private bus for the launcher entry's Update signals, as a dock does.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace tonvale::test {

class LauncherListener : public QObject {
    Q_OBJECT
public:
    struct Update {
        QString appUri;
        QVariantMap properties;
    };

    // Hears the signals sent from `objectPath` on `bus`.
    LauncherListener(const QDBusConnection &bus, const QString &objectPath);

    bool isListening() const { return listening_; }
    const QList<Update> &updates() const { return updates_; }

private Q_SLOTS:
    void received(const QString &appUri, const QVariantMap &properties);

private:
    bool listening_ = false;
    QList<Update> updates_;
};

} // namespace tonvale::test
