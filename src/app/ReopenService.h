// Keeps Tonvale to one window per session: the first instance offers a "reopen" call on
// the session bus, and a later launch asks it to bring its window forward and quits.
#pragma once

#include <QObject>
#include <QString>

namespace tonvale {

class AppDelegate;

class ReopenService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tonvale.Tonvale")
public:
    static inline const QString serviceName = QStringLiteral("org.tonvale.Tonvale");

    explicit ReopenService(AppDelegate &delegate);

    enum class Role {
        First,     // this process now answers reopen calls
        Duplicate, // another instance owns the name and was asked to show its window
        Alone,     // no session bus: run without the service
    };
    // Claims the name on the session bus, or hands the launch over to its owner.
    Role claim();

public Q_SLOTS:
    Q_SCRIPTABLE void reopen();

private:
    AppDelegate &delegate_;
};

} // namespace tonvale
