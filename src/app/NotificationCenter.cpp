// The process-wide notification centre.
#include "app/NotificationCenter.h"

namespace tonvale {

NotificationCenter &NotificationCenter::defaultCenter()
{
    // Built on the first call and kept until the process exits, so every caller gets this same
    // object.
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const QString &name, const QVariantMap &userInfo)
{
    Q_EMIT posted(name, userInfo);
}

} // namespace tonvale
