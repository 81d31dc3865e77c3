// Keeps Tonvale to one window per session: the first instance offers "reopen" and "open"
// calls on the session bus, and a later launch asks it to bring its window forward,
// with the files it was given added to its list, and quits.
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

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
        Alone,     // no session bus, or an owner that did not answer: run without the service
    };
    // Claims the name on `bus`, or hands the launch, with `files`, over to its owner.
    Role claim(const QList<QUrl> &files = {}, const QDBusConnection &bus = QDBusConnection::sessionBus());

public Q_SLOTS:
    Q_SCRIPTABLE void reopen();
    // `locations` are exact file locations (QUrl::toEncoded, so ASCII whatever the name):
    // taken in as a drop would be, then the window comes forward.
    Q_SCRIPTABLE void open(const QStringList &locations);

private:
    AppDelegate &delegate_;
};

} // namespace tonvale
