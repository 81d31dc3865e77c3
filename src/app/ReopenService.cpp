// The session-bus side of reopening the running application.
#include "app/ReopenService.h"

#include "app/AppDelegate.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMainWindow>

namespace tonvale {

ReopenService::ReopenService(AppDelegate &delegate) : QObject(&delegate), delegate_(delegate) {}

ReopenService::Role ReopenService::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Role::Alone;
    bus.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportScriptableSlots);
    if (bus.registerService(serviceName))
        return Role::First;
    bus.unregisterObject(QStringLiteral("/"));
    const QDBusMessage call = QDBusMessage::createMethodCall(serviceName, QStringLiteral("/"), serviceName,
                                                             QStringLiteral("reopen"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    // An owner that does not answer is gone or stuck: better a second window than none.
    return reply.type() == QDBusMessage::ReplyMessage ? Role::Duplicate : Role::Alone;
}

void ReopenService::reopen()
{
    bool visible = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *widget : windows)
        visible = visible || (widget->isVisible() && !widget->isMinimized());
    delegate_.applicationShouldHandleReopen(visible);
}

} // namespace tonvale
