// A stand-in for the desktop's file manager on a private bus: it records the
// org.freedesktop.FileManager1 calls it receives, or answers them with an error.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

namespace tonvale::test {

class FakeFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    struct Call {
        QString method;
        QStringList uris;
        QString startupId;
    };

    // Registers the object and claims the file manager's name on `bus`.
    explicit FakeFileManager(const QDBusConnection &bus);
    ~FakeFileManager() override;

    bool isRegistered() const { return registered_; }
    // From now on every call is answered with an error.
    void failCalls() { failing_ = true; }
    const QList<Call> &calls() const { return calls_; }

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId);
    void ShowFolders(const QStringList &uris, const QString &startupId);
    void ShowItemProperties(const QStringList &uris, const QString &startupId);

private:
    void record(const QString &method, const QStringList &uris, const QString &startupId);

    QDBusConnection bus_;
    bool registered_ = false;
    bool failing_ = false;
    QList<Call> calls_;
};

} // namespace tonvale::test
