// Queued calls: a worker hands functions to the thread of their owner, through that
// owner's event queue, and they run there in the order they were posted.
//
// The functions wait in a queue under a lock of our own, and only a bare "deliver"
// event travels through Qt's queue. Everything a worker did before posting thus
// visibly happens before the call (also to ThreadSanitizer, which cannot see inside
// Qt Core, as that is not instrumented), and no closure is copied inside Qt.
#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace tonvale {

class QueuedCalls : public QObject {
    Q_OBJECT
public:
    // Calls run on the thread `owner` lives in (and follow it when it moves).
    explicit QueuedCalls(QObject *owner);

    // From any thread: runs `function` on the owner's thread, after everything posted
    // before it. Calls still waiting when the owner goes are dropped.
    void post(std::function<void()> function);

private Q_SLOTS:
    void deliverOne();

private:
    std::mutex lock_;
    std::deque<std::function<void()>> waiting_;
};

} // namespace tonvale
