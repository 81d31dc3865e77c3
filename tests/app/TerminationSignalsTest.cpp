// Tests of TerminationSignals with real signals raised in the test process.
#include "TerminationSignalsTest.h"

#include "tools/TerminationSignals.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace tonvale {

namespace {

using Handler = void (*)(int);

Handler currentHandler(int signal)
{
    struct sigaction action = {};
    ::sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

} // namespace

void TerminationSignalsTest::signalEndsTheLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (logout)") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    QTest::newRow("SIGHUP (terminal gone)") << int(SIGHUP);
}

void TerminationSignalsTest::signalEndsTheLoop()
{
    QFETCH(int, signal);
    const TerminationSignals termination;
    QTimer::singleShot(0, qApp, [signal] { ::raise(signal); });
    QTimer safety; // ends the loop with another status if the signal did not
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    safety.start(60000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(termination.requested());
}

void TerminationSignalsTest::signalBeforeTheLoopIsRemembered()
{
    const TerminationSignals termination;
    QVERIFY(!termination.requested());
    ::raise(SIGTERM); // handled, so the test process goes on
    // Qt Test's own waiting handles the event here, outside any loop it could end.
    QTRY_VERIFY_WITH_TIMEOUT(termination.requested(), 60000);
    // Loops that run afterwards (a shutdown may need one) still run until they are ended.
    QEventLoop later;
    QTimer::singleShot(0, &later, [&later] { later.exit(5); });
    QCOMPARE(later.exec(), 5);
}

void TerminationSignalsTest::earlierHandlersComeBack()
{
    const Handler before = currentHandler(SIGTERM);
    {
        const TerminationSignals termination;
        QVERIFY(currentHandler(SIGTERM) != before);
    }
    QVERIFY(currentHandler(SIGTERM) == before);
}

} // namespace tonvale
