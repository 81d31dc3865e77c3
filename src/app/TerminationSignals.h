// Ends the application's loop on SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C), so that
// the normal shutdown runs: the intake stops and the private snapshot folder is removed.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace tonvale {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; call once, after the application object exists.
    explicit TerminationSignals(QObject *parent = nullptr);

private:
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace tonvale
