// Termination signals (logout, Ctrl+C, a closed terminal) turned into something a
// program can act on: the handler only raises a flag and writes a byte to a pipe; the
// owner's loop reads the byte. The desktop application ends its loop, so that the
// normal shutdown runs; the command line stops its intake and converters.
#pragma once

#include <QObject>

#include <atomic>
#include <csignal>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace tonvale {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    enum class Response {
        EndApplicationLoop, // the application's loop ends (exit status 0), see below
        Notify,             // only the flag and received()
    };

    // Installs the handlers for `handled`; one object at a time, after the application
    // object exists and before anything that a shutdown must undo.
    explicit TerminationSignals(std::initializer_list<int> handled = {SIGTERM, SIGINT, SIGHUP},
                                Response response = Response::EndApplicationLoop, QObject *parent = nullptr);
    // Puts the earlier handlers back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // Raised by the handler itself, at once: for work on other threads (a cancel flag)
    // and for work that runs before the loop sees the signal.
    const std::atomic<bool> *flag() const;

    // Whether this object's thread has handled a signal. One handled before any loop
    // ran ends none, so the caller must not start the loop then.
    bool requested() const { return requested_; }

Q_SIGNALS:
    // On this object's thread, once the loop has read the signal's byte.
    void received();

private:
    void onSignalByte();

    QSocketNotifier *notifier_ = nullptr;
    Response response_;
    bool requested_ = false;
    std::vector<int> handled_;
    std::vector<struct sigaction> previous_; // one for each handled signal
};

} // namespace tonvale
