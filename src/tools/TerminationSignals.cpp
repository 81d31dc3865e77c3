// Signal handlers that only raise a flag and write a byte to a pipe; the loop reads it.
#include "tools/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tonvale {

namespace {

// The handler can reach nothing but globals: one object at a time owns them.
std::atomic<bool> raised{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is written from a signal handler");
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    raised.store(true, std::memory_order_release);
    const char byte = 1;
    // Nothing else is safe in a handler; a full pipe already holds a pending byte.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::initializer_list<int> handled, Response response, QObject *parent)
    : QObject(parent), response_(response)
{
    raised.store(false, std::memory_order_release);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::onSignalByte);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    handled_.assign(handled);
    previous_.resize(handled_.size());
    for (std::size_t i = 0; i < handled_.size(); ++i)
        ::sigaction(handled_[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    for (std::size_t i = 0; i < handled_.size(); ++i)
        ::sigaction(handled_[i], &previous_[i], nullptr);
    delete notifier_;
    for (int &end : signalPipe) {
        ::close(end);
        end = -1;
    }
}

const std::atomic<bool> *TerminationSignals::flag() const
{
    return &raised;
}

void TerminationSignals::onSignalByte()
{
    char bytes[16];
    while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {}
    requested_ = true;
    Q_EMIT received();
    if (response_ != Response::EndApplicationLoop)
        return;
    // Handled outside any loop (events processed by hand during start-up): there is no
    // loop to end, and exit() would make every loop still to come return at once.
    // The caller reads requested() before it starts the loop.
    if (QThread::currentThread()->loopLevel() == 0)
        return;
    // exit, not quit: quit first asks every window to close, and the progress sheet,
    // which the user cannot close, would refuse and keep the application running
    // through a logout.
    QCoreApplication::exit(0);
}

} // namespace tonvale
