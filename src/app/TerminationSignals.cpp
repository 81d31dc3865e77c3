// Signal handlers that only write a byte to a pipe; the loop reads it and exits.
#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <iterator>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tonvale {

namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Nothing else is safe in a handler; a full pipe already holds a pending exit.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::onSignalByte);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < int(std::size(handledSignals)); ++i)
        ::sigaction(handledSignals[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    for (int i = 0; i < int(std::size(handledSignals)); ++i)
        ::sigaction(handledSignals[i], &previous_[i], nullptr);
    delete notifier_;
    for (int &end : signalPipe) {
        ::close(end);
        end = -1;
    }
}

void TerminationSignals::onSignalByte()
{
    char bytes[16];
    while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {}
    requested_ = true;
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
