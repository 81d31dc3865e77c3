// The start and the end every Qt Test class of the controller shares: nothing stored
// but one converter at a time (the automatic count depends on the machine's cores and
// disks), a scratch folder, and the controller with its window shown and its launch
// completed; afterwards an alert left open is closed and everything goes.
#pragma once

#include "app/AppDelegate.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tonvale::test {

class AppTestCase : public QObject {
    Q_OBJECT
protected:
    enum class Launch {
        atInit, // init() makes the controller
        byTest, // each test calls launch() when it is ready
    };
    explicit AppTestCase(Launch launch = Launch::atInit) : launch_(launch) {}

    // Makes the controller, shows its window and completes its launch.
    void launch();
    // Gives `paths` to addFiles and waits for the intake to end; the names of the
    // files refused, or a text saying that the intake did not end.
    QStringList intake(const QStringList &paths);

    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<QTemporaryDir> scratch_;

protected Q_SLOTS:
    // Qt Test calls these around every test function. A class with more to set up
    // declares its own init() and cleanup(), which call these first and last.
    void init();
    void cleanup();

private:
    Launch launch_;
};

} // namespace tonvale::test
