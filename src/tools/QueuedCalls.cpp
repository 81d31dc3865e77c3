// One waiting function per "deliver" event, taken oldest first, so that the order holds
// even when a call runs a nested event loop.
#include "tools/QueuedCalls.h"

#include <QMetaObject>

#include <utility>

namespace tonvale {

QueuedCalls::QueuedCalls(QObject *owner) : QObject(owner) {}

void QueuedCalls::post(std::function<void()> function)
{
    {
        const std::lock_guard guard(lock_);
        waiting_.push_back(std::move(function));
    }
    QMetaObject::invokeMethod(this, "deliverOne", Qt::QueuedConnection);
}

void QueuedCalls::deliverOne()
{
    std::function<void()> next;
    {
        const std::lock_guard guard(lock_);
        if (waiting_.empty())
            return;
        next = std::move(waiting_.front());
        waiting_.pop_front();
    }
    next();
}

} // namespace tonvale
