// The stuck instance's registration and its unanswered reopen call.
#include "SilentInstance.h"

#include "app/ReopenService.h"

namespace tonvale::test {

SilentInstance::SilentInstance(const QDBusConnection &bus) : bus_(bus)
{
    registered_ = bus_.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportAllSlots)
        && bus_.registerService(ReopenService::serviceName);
}

SilentInstance::~SilentInstance()
{
    bus_.unregisterService(ReopenService::serviceName);
    bus_.unregisterObject(QStringLiteral("/"));
}

void SilentInstance::reopen()
{
    // No reply is ever sent: the caller waits until its own time limit.
    setDelayedReply(true);
    Q_EMIT reopenCalled();
}

} // namespace tonvale::test
