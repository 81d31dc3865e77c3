// Ends the application's loop on SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C), so that
// the normal shutdown runs: the intake stops and the private snapshot folder is removed.
#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace tonvale {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object at a time, after the application object exists
    // and before anything that a shutdown must undo (the snapshot folder).
    explicit TerminationSignals(QObject *parent = nullptr);
    // Puts the earlier handlers back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // Whether a signal has been handled. One handled before any loop ran ends none,
    // so the caller must not start the loop then.
    bool requested() const { return requested_; }

private:
    void onSignalByte();

    QSocketNotifier *notifier_ = nullptr;
    bool requested_ = false;
    struct sigaction previous_[3] = {}; // one for each handled signal
};

} // namespace tonvale
