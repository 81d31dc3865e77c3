// A queued call: runs a function on the thread of a receiver, through its event queue,
// the way a worker hands its results to its owner. Under ThreadSanitizer the hand-over
// is also announced to the checker, since the queue orders it inside Qt Core, which is
// not instrumented: everything the sender did before posting happens before the call.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <type_traits>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define TONVALE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TONVALE_THREAD_SANITIZER 1
#endif
#endif

#ifdef TONVALE_THREAD_SANITIZER
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
#endif

namespace tonvale {

template <typename Function>
void queuedCall(QObject *receiver, Function &&function)
{
#ifdef TONVALE_THREAD_SANITIZER
    // One address for every hand-over, so that the receiver acquires before it reads
    // anything. Qt fills in its slot object (the closure) after the release; that is
    // left out in scripts/sanitizers/tsan.supp.
    static char handOver;
    __tsan_release(&handOver);
    QMetaObject::invokeMethod(
        receiver,
        [function = std::forward<Function>(function)]() mutable {
            __tsan_acquire(&handOver);
            function();
        },
        Qt::QueuedConnection);
#else
    QMetaObject::invokeMethod(receiver, std::forward<Function>(function), Qt::QueuedConnection);
#endif
}

} // namespace tonvale
