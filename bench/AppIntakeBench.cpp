// Desktop intake figures: wall time of a pooled intake against the same intake done
// one file after another (measured side by side), the longest stall of the UI thread
// during them, and the resident memory with 1,000 rows in the list.
//
//   app_intake_bench [--files N] [--rows N] [--rounds N] [FIXTURES_FOLDER]
#include "app/AppDelegate.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "probe/ProbeBatch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tonvale;

namespace {

// Watches the UI thread: a 10 ms timer that notes every gap between its firings.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            gaps_.push_back(clock_.nsecsElapsed());
            clock_.restart();
        });
    }
    void start()
    {
        gaps_.clear();
        clock_.start();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    // The longest gap, and the gap that 99 % of them stay under, in milliseconds.
    double longestMs() const { return gaps_.empty() ? 0 : double(*std::max_element(gaps_.begin(), gaps_.end())) / 1e6; }
    double p99Ms() const
    {
        if (gaps_.empty())
            return 0;
        std::vector<qint64> sorted = gaps_;
        std::sort(sorted.begin(), sorted.end());
        return double(sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    std::vector<qint64> gaps_;
};

QStringList linkFiles(const QTemporaryDir &folder, const QString &fixtures, int count, const QString &prefix)
{
    const QStringList sources = QDir(fixtures).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QStringList paths;
    for (int i = 0; i < count && !sources.isEmpty(); ++i) {
        const QString &source = sources[i % sources.size()];
        const QString path = folder.filePath(QStringLiteral("%1-%2-%3").arg(prefix).arg(i, 4, 10, QLatin1Char('0')).arg(source));
        QFile::link(QDir(fixtures).filePath(source), path);
        paths.append(path);
    }
    return paths;
}

void settle()
{
    QEventLoop idle;
    QTimer::singleShot(300, &idle, &QEventLoop::quit);
    idle.exec();
}

struct Run {
    double seconds = 0;
    double longestStallMs = 0;
    double p99StallMs = 0;
    int rows = 0;
};

// The same meter on the idle window for the same time: what the machine itself costs
// the UI thread (other processes, the scheduler), as the baseline of the stall figure.
Run idleBaseline(double seconds)
{
    StallMeter meter;
    QEventLoop idle;
    QTimer::singleShot(int(seconds * 1000), &idle, &QEventLoop::quit);
    meter.start();
    idle.exec();
    meter.stop();
    Run run;
    run.seconds = seconds;
    run.longestStallMs = meter.longestMs();
    run.p99StallMs = meter.p99Ms();
    return run;
}

Run runIntake(AppDelegate &delegate, const QStringList &paths, int workers)
{
    AppDelegate::IntakeOptions options;
    options.workers = workers;
    delegate.setIntakeOptions(options);
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));

    const int before = delegate.fileListArrayController()->rowCount();
    // Let the window come up and paint first: the figure is about the intake, not start-up.
    settle();
    QEventLoop loop;
    QObject::connect(&delegate, &AppDelegate::intakeFinished, &loop, &QEventLoop::quit);
    StallMeter meter;
    QElapsedTimer clock;
    meter.start();
    clock.start();
    delegate.addFiles(urls);
    loop.exec();
    Run run;
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    meter.stop();
    run.longestStallMs = meter.longestMs();
    run.p99StallMs = meter.p99Ms();
    run.rows = delegate.fileListArrayController()->rowCount() - before;
    return run;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

long statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TonvaleBench"));

    int files = 40;
    int rows = 1000;
    int rounds = 2;
    QString fixtures = QStringLiteral(TONVALE_BENCH_FIXTURES);
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--files") && i + 1 < args.size())
            files = args[++i].toInt();
        else if (args[i] == QStringLiteral("--rows") && i + 1 < args.size())
            rows = args[++i].toInt();
        else if (args[i] == QStringLiteral("--rounds") && i + 1 < args.size())
            rounds = args[++i].toInt();
        else
            fixtures = args[i];
    }
    if (QDir(fixtures).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty()) {
        std::fprintf(stderr, "no media fixtures in %s (build the media_fixtures target)\n", qPrintable(fixtures));
        return 2;
    }

    QTemporaryDir scratch;
    std::printf("intake of %d files, pooled (%d workers) against one file after another, %d rounds of "
                "one by one, pooled, pooled, one by one; load average at start %s\n",
                files, ProbeBatch::defaultWorkerCount(), rounds, loadAverage().constData());
    double serialTotal = 0, pooledTotal = 0, worstStall = 0, worstP99 = 0, idleLongest = 0, idleP99 = 0;
    for (int round = 0; round < rounds; ++round) {
        // Fresh names each round and each mode, so nothing is cached anywhere but the OS.
        // One by one, pooled, pooled, one by one: a load that drifts during the round
        // weighs on both modes alike.
        QList<QStringList> batches;
        for (int part = 0; part < 4; ++part)
            batches.append(linkFiles(scratch, fixtures, files, QStringLiteral("r%1-%2").arg(round).arg(part)));
        AppDelegate delegate;
        delegate.window()->show();
        delegate.applicationDidFinishLaunching();
        Run serial = runIntake(delegate, batches[0], 1);
        Run pooled = runIntake(delegate, batches[1], 0);
        const Run pooled2 = runIntake(delegate, batches[2], 0);
        const Run serial2 = runIntake(delegate, batches[3], 1);
        for (auto [total, other] : {std::pair{&serial, &serial2}, std::pair{&pooled, &pooled2}}) {
            total->seconds += other->seconds;
            total->longestStallMs = std::max(total->longestStallMs, other->longestStallMs);
            total->p99StallMs = std::max(total->p99StallMs, other->p99StallMs);
            if (total->rows != other->rows)
                total->rows = -1;
        }
        const Run idle = idleBaseline(pooled.seconds);
        std::printf("  round %d: one by one %.2f s (%d rows, UI stall longest %.1f ms, p99 %.1f ms); "
                    "pooled %.2f s (%d rows, UI stall longest %.1f ms, p99 %.1f ms); ratio %.2f; "
                    "idle window for as long: longest gap %.1f ms, p99 %.1f ms\n",
                    round + 1, serial.seconds, serial.rows, serial.longestStallMs, serial.p99StallMs,
                    pooled.seconds, pooled.rows, pooled.longestStallMs, pooled.p99StallMs,
                    pooled.seconds / serial.seconds, idle.longestStallMs, idle.p99StallMs);
        if (serial.rows == 0 || pooled.rows != serial.rows) {
            std::fprintf(stderr, "intake took %d and %d files: is TONVALE_RESOURCES set to the build's resources?\n",
                         serial.rows, pooled.rows);
            return 1;
        }
        serialTotal += serial.seconds;
        pooledTotal += pooled.seconds;
        worstStall = std::max({worstStall, serial.longestStallMs, pooled.longestStallMs});
        worstP99 = std::max({worstP99, serial.p99StallMs, pooled.p99StallMs});
        idleLongest = std::max(idleLongest, idle.longestStallMs);
        idleP99 = std::max(idleP99, idle.p99StallMs);
    }
    if (rounds > 0) {
        std::printf("load average at end %s\n", loadAverage().constData());
        std::printf("wall time ratio pooled / one by one: %.2f (target at most 0.60)\n", pooledTotal / serialTotal);
        std::printf("longest UI thread stall during intake: %.1f ms, p99 %.1f ms (target under 50); "
                    "idle baseline on this machine: longest %.1f ms, p99 %.1f ms\n",
                    worstStall, worstP99, idleLongest, idleP99);
    }

    if (rows > 0) {
        AppDelegate delegate;
        delegate.window()->resize(900, 700);
        delegate.window()->show();
        delegate.applicationDidFinishLaunching();
        const Run run = runIntake(delegate, linkFiles(scratch, fixtures, rows, QStringLiteral("m")), 0);
        // Scroll through the whole list so every picture is decoded once.
        auto *view = delegate.fileListView();
        for (int row = 0; row < delegate.fileListArrayController()->rowCount(); row += 8) {
            view->scrollTo(delegate.fileListArrayController()->index(row, 0));
            view->viewport()->repaint();
        }
        QCoreApplication::processEvents();
        std::printf("%d rows (intake %.1f s, longest UI stall %.1f ms): resident memory %.1f MB, peak %.1f MB (target at most 150 MB)\n",
                    run.rows, run.seconds, run.longestStallMs, double(statusKilobytes("VmRSS:")) / 1024.0,
                    double(statusKilobytes("VmHWM:")) / 1024.0);
    }
    return 0;
}
