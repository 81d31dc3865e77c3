// A stand-in for a running Tonvale that is stuck: it owns the reopen name on a private
// bus, takes the reopen call and never answers it, so a launch waits in its start-up.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>

namespace tonvale::test {

class SilentInstance : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tonvale.Tonvale")
public:
    // Registers the object and claims the application's name on `bus`.
    explicit SilentInstance(const QDBusConnection &bus);
    ~SilentInstance() override;

    bool isRegistered() const { return registered_; }

Q_SIGNALS:
    // A launch is now blocked in its call to this instance.
    void reopenCalled();

public Q_SLOTS:
    void reopen();

private:
    QDBusConnection bus_;
    bool registered_ = false;
};

} // namespace tonvale::test
