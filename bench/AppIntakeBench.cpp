// Desktop intake figures: wall time of a pooled intake against the same intake done
// one file after another (measured side by side), the longest stall of the UI thread
// during them, the same stall while a dropped folder of thousands of entries is
// walked and taken in (against the time its walk alone takes), and the resident
// memory with 1,000 rows in the list.
//
//   app_intake_bench [--files N] [--rows N] [--rounds N] [--folder-entries N]
//                    [--folder-files N] [FIXTURES_FOLDER]
#include "app/AppDelegate.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/Settings.h"
#include "probe/ProbeBatch.h"
#include "tools/FolderWalk.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tonvale;

namespace {

// Where the UI thread's time went between two firings of the meter, from the
// scheduler's own account of the thread: running, waiting for a core, or neither
// (sleeping in the event loop or blocked in a call).
struct ThreadTimes {
    qint64 runningNs = 0;
    qint64 waitingNs = 0;
    static ThreadTimes now()
    {
        ThreadTimes times;
        QFile file(QStringLiteral("/proc/thread-self/schedstat"));
        if (file.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
            if (fields.size() >= 2) {
                times.runningNs = fields[0].toLongLong();
                times.waitingNs = fields[1].toLongLong();
            }
        }
        return times;
    }
};

// Events the UI thread handled that took a while, so a stall can be told apart as
// our own work (and which) or the machine's.
class TracingApplication : public QApplication {
public:
    using QApplication::QApplication;
    struct Slow {
        QByteArray what;
        qint64 ns;
    };
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        // Named before delivery: the receiver may delete itself while handling it.
        const char *receiverClass = receiver->metaObject()->className();
        const int type = int(event->type());
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 ns = clock.nsecsElapsed();
        --depth_;
        busyNs_ += ns;
        if (ns > 2'000'000 && slow_.size() < 64)
            slow_.push_back(Slow{QByteArray(receiverClass) + " event " + QByteArray::number(type), ns});
        return handled;
    }
    // What was handled since the last call; the meter calls this at every firing.
    std::pair<qint64, std::vector<Slow>> takeSinceLast()
    {
        auto taken = std::pair{busyNs_, std::move(slow_)};
        busyNs_ = 0;
        slow_.clear();
        return taken;
    }

private:
    int depth_ = 0;
    qint64 busyNs_ = 0;
    std::vector<Slow> slow_;
};

TracingApplication *tracer = nullptr;
bool traceStalls = false;

// Watches the UI thread: a 10 ms timer that notes every gap between its firings.
class StallMeter {
public:
    struct Gap {
        qint64 ns = 0;
        qint64 runningNs = 0; // the UI thread on a core
        qint64 waitingNs = 0; // runnable but no core free
        qint64 eventsNs = 0;  // inside event handlers
    };
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            const ThreadTimes times = ThreadTimes::now();
            auto [busy, slow] = tracer->takeSinceLast();
            Gap gap{clock_.nsecsElapsed(), times.runningNs - last_.runningNs, times.waitingNs - last_.waitingNs, busy};
            clock_.restart();
            last_ = times;
            gaps_.push_back(gap.ns);
            if (gap.ns > worst_.ns)
                worst_ = gap;
            if (traceStalls && (gap.ns > 20'000'000 || !slow.empty())) {
                std::printf("    at %.3f s gap %.1f ms: UI thread running %.1f ms (in events %.1f ms), waiting for a "
                            "core %.1f ms, "
                            "off the run queue %.1f ms;",
                            double(since_.nsecsElapsed()) / 1e9, double(gap.ns) / 1e6, double(gap.runningNs) / 1e6,
                            double(gap.eventsNs) / 1e6, double(gap.waitingNs) / 1e6,
                            double(gap.ns - gap.runningNs - gap.waitingNs) / 1e6);
                for (const auto &event : slow)
                    std::printf(" [%s %.1f ms]", event.what.constData(), double(event.ns) / 1e6);
                std::printf("\n");
            }
        });
    }
    void start()
    {
        gaps_.clear();
        worst_ = {};
        tracer->takeSinceLast();
        last_ = ThreadTimes::now();
        clock_.start();
        since_.start();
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
    const Gap &worst() const { return worst_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    QElapsedTimer since_;
    ThreadTimes last_;
    std::vector<qint64> gaps_;
    Gap worst_;
};

QStringList linkFiles(const QTemporaryDir &folder, const QString &fixtures, int count, const QString &prefix)
{
    const QStringList sources = QDir(fixtures).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QStringList paths;
    for (int i = 0; i < count && !sources.isEmpty(); ++i) {
        const QString &source = sources[i % sources.size()];
        const QString path = folder.filePath(
            QStringLiteral("%1-%2-%3").arg(prefix).arg(i, 4, 10, QLatin1Char('0')).arg(source));
        QFile::link(QDir(fixtures).filePath(source), path);
        paths.append(path);
    }
    return paths;
}

// A folder of `entries` entries in a tree of subfolders: `files` of them files the
// intake probes (media copies and small texts, one in five media), the rest hidden
// files (thumbnails, caches) and folders, which the walk lists, looks at and passes.
QString makeFolderTree(const QTemporaryDir &scratch, const QString &fixtures, int entries, int files)
{
    const QString top = scratch.filePath(QStringLiteral("Collection"));
    const QStringList sources = QDir(fixtures).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    const int folders = std::max(1, entries / 100);
    for (int i = 0; i < entries; ++i) {
        const QString folder = QStringLiteral("%1/Part %2/Disc %3").arg(top).arg(i % folders + 1).arg(i % 3 + 1);
        QDir().mkpath(folder);
        if (i >= files) {
            QFile hidden(QStringLiteral("%1/.thumb %2.jpg").arg(folder).arg(i));
            hidden.open(QIODevice::WriteOnly);
        } else if (i % 5 == 0 && !sources.isEmpty()) {
            const QString &source = sources[(i / 5) % sources.size()];
            // Copies, not links: the walk takes a file met twice once.
            QFile::copy(QDir(fixtures).filePath(source),
                        QStringLiteral("%1/Item %2 %3").arg(folder).arg(i).arg(source));
        } else {
            QFile text(QStringLiteral("%1/Item %2 notes.txt").arg(folder).arg(i));
            if (text.open(QIODevice::WriteOnly))
                text.write("notes\n");
        }
    }
    return top;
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
    StallMeter::Gap worstGap;
    int rows = 0;
};

// "61.4 ms (UI thread ran 3.0, waited for a core 52.1)": the longest gap and where it went.
QByteArray stallText(const Run &run)
{
    const StallMeter::Gap &gap = run.worstGap;
    return QStringLiteral("%1 ms (UI thread ran %2, waited for a core %3)")
        .arg(run.longestStallMs, 0, 'f', 1)
        .arg(double(gap.runningNs) / 1e6, 0, 'f', 1)
        .arg(double(gap.waitingNs) / 1e6, 0, 'f', 1)
        .toUtf8();
}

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
    run.worstGap = meter.worst();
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
    if (traceStalls)
        std::printf("  intake of %lld files, %d workers:\n", qlonglong(paths.size()), workers);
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
    run.worstGap = meter.worst();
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
    TracingApplication app(argc, argv);
    tracer = &app;
    QCoreApplication::setOrganizationName(QStringLiteral("TonvaleBench"));

    int files = 40;
    int rows = 1000;
    int rounds = 2;
    int folderEntries = 5000;
    int folderFiles = 200;
    QString fixtures = QStringLiteral(TONVALE_BENCH_FIXTURES);
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--files") && i + 1 < args.size())
            files = args[++i].toInt();
        else if (args[i] == QStringLiteral("--rows") && i + 1 < args.size())
            rows = args[++i].toInt();
        else if (args[i] == QStringLiteral("--trace"))
            traceStalls = true;
        else if (args[i] == QStringLiteral("--rounds") && i + 1 < args.size())
            rounds = args[++i].toInt();
        else if (args[i] == QStringLiteral("--folder-entries") && i + 1 < args.size())
            folderEntries = args[++i].toInt();
        else if (args[i] == QStringLiteral("--folder-files") && i + 1 < args.size())
            folderFiles = args[++i].toInt();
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
            if (other->longestStallMs > total->longestStallMs) {
                total->longestStallMs = other->longestStallMs;
                total->worstGap = other->worstGap;
            }
            total->p99StallMs = std::max(total->p99StallMs, other->p99StallMs);
            if (total->rows != other->rows)
                total->rows = -1;
        }
        const Run idle = idleBaseline(pooled.seconds);
        std::printf("  round %d: one by one %.2f s (%d rows, UI stall longest %s, p99 %.1f ms); "
                    "pooled %.2f s (%d rows, UI stall longest %s, p99 %.1f ms); ratio %.2f; "
                    "idle window for as long: longest gap %s, p99 %.1f ms\n",
                    round + 1, serial.seconds, serial.rows, stallText(serial).constData(), serial.p99StallMs,
                    pooled.seconds, pooled.rows, stallText(pooled).constData(), pooled.p99StallMs,
                    pooled.seconds / serial.seconds, stallText(idle).constData(), idle.p99StallMs);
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

    if (folderEntries > 0) {
        const QString tree = makeFolderTree(scratch, fixtures, folderEntries, std::min(folderFiles, folderEntries));
        QElapsedTimer walkClock;
        walkClock.start();
        const FolderWalk::Expansion walked = FolderWalk::expand({tree});
        const double walkMs = double(walkClock.nsecsElapsed()) / 1e6;
        Settings::takeFilesInsideFolders.write(true);
        AppDelegate delegate;
        delegate.window()->show();
        delegate.applicationDidFinishLaunching();
        const Run run = runIntake(delegate, {tree}, 0);
        QSettings().remove(Settings::takeFilesInsideFolders.key);
        const Run idle = idleBaseline(run.seconds);
        std::printf("dropped folder of %d entries (%lld files to probe, %d rows): intake %.1f s, longest UI stall %s, "
                    "p99 %.1f ms (target under 100); its walk alone, off the UI thread, takes %.1f ms; idle window "
                    "for as long: longest gap %s\n",
                    folderEntries, qlonglong(walked.inputs.size()), run.rows, run.seconds, stallText(run).constData(),
                    run.p99StallMs, walkMs, stallText(idle).constData());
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
        std::printf("%d rows (intake %.1f s, longest UI stall %s): resident memory %.1f MB, peak %.1f MB (target at "
                    "most 150 MB)\n",
                    run.rows, run.seconds, stallText(run).constData(), double(statusKilobytes("VmRSS:")) / 1024.0,
                    double(statusKilobytes("VmHWM:")) / 1024.0);
    }
    return 0;
}
