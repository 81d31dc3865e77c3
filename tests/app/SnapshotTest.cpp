// Tests of Snapshot and SnapshotWorkspace against the real converter.
#include "SnapshotTest.h"

#include "PrivateBus.h"
#include "SilentInstance.h"
#include "app/ReopenService.h"
#include "app/Snapshot.h"
#include "app/SnapshotWorkspace.h"
#include "probe/FileProbe.h"
#include "support/ResourcesOverride.h"
#include "support/app/AppTestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <csignal>
#include <limits>
#include <optional>

namespace tonvale {

using namespace tonvale::test;

namespace {

QImage decode(const QByteArray &jpeg)
{
    return QImage::fromData(jpeg, "JPEG");
}

QByteArray reportWithDuration(const QString &duration)
{
    // Builds a probe report with one 320x180 h264 video stream at 25 frames a second and the given
    // duration, so that a test can pair a real fixture path with a duration of its choosing; `%1`
    // is inserted as text, as the report holds the duration as a string.
    return QStringLiteral(R"({"streams":[{"index":0,"codec_type":"video","codec_name":"h264",
        "width":320,"height":180,"avg_frame_rate":"25/1"}],"format":{"duration":"%1"}})")
        .arg(duration)
        .toUtf8();
}

} // namespace

// The seek is half the duration, written as a plain decimal with at least one fractional digit and
// no exponent. For example, 61 gives "30.5" and 7200 gives "3600.0".
void SnapshotTest::seekText_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<QString>("seek");
    QTest::newRow("61 s") << 61.0 << QStringLiteral("30.5");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
    QTest::newRow("two hours") << 7200.0 << QStringLiteral("3600.0");
    // 5025.6 / 2 is expected as the shortest text that reads back as the same double, "2512.8",
    // not its longer binary expansion.
    QTest::newRow("shortest round trip") << 5025.6 << QStringLiteral("2512.8");
    // 2e-7 / 2 = 1e-7 is written out as "0.0000001", not in exponent form.
    QTest::newRow("tiny stays plain") << 2e-7 << QStringLiteral("0.0000001");
    // 2e22 / 2 = 1e22 is written with all 23 digits plus ".0".
    QTest::newRow("huge stays plain") << 2e22 << QStringLiteral("10000000000000000000000.0");
    // NaN and infinity both fall back to a seek of "0.0", the same as a zero duration.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("0.0");
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QStringLiteral("0.0");
}

void SnapshotTest::seekText()
{
    QFETCH(double, duration);
    QFETCH(QString, seek);
    QCOMPARE(Snapshot::seekText(duration), seek);
}

// The expected list pins the whole command line. Logging is quiet, and the seek (61 halved) comes
// before the input. The path with a space stays one argument. The scale to 200 high with width -1
// keeps the aspect ratio, with square pixels, a single frame and overwrite of the output.
void SnapshotTest::creatorArgumentsAreTheTwelve()
{
    const QStringList expected{QStringLiteral("-v"),        QStringLiteral("quiet"),
                               QStringLiteral("-ss"),       QStringLiteral("30.5"),
                               QStringLiteral("-i"),        QStringLiteral("/media/a b.mkv"),
                               QStringLiteral("-vf"),       QStringLiteral("scale=-1:200,setsar=1:1"),
                               QStringLiteral("-frames:v"), QStringLiteral("1"),
                               QStringLiteral("-y"),        QStringLiteral("/run/x/worker-1/snapShot.jpg")};
    QCOMPARE(Snapshot::creatorArguments(61.0, QStringLiteral("/media/a b.mkv"),
                                        QStringLiteral("/run/x/worker-1/snapShot.jpg")),
             expected);
}

// Renders a real frame in the workspace folder of this thread. At 200 pixels high, a 16:9 source
// gives 355.6 pixels of width, so 356 is allowed to be off by one.
void SnapshotTest::videoGivesFrame200PixelsHigh()
{
    SnapshotWorkspace workspace;
    const FileProbe probe(fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv")));
    const QByteArray bytes = Snapshot::make(probe, workspace.folderForCurrentThread());
    QVERIFY(bytes != Snapshot::defaultPicture());
    const QImage image = decode(bytes);
    QCOMPARE(image.height(), 200);
    QVERIFY(std::abs(image.width() - 356) <= 1); // 16:9 kept
    // The work file does not linger: the row keeps the bytes.
    QVERIFY(!QFileInfo::exists(QDir(*workspace.folderForCurrentThread()).filePath(Snapshot::fileName)));
}

// A width below the height shows that the rotation in the fixture reached the picture.
void SnapshotTest::portraitVideoGivesNarrowPicture()
{
    SnapshotWorkspace workspace;
    const FileProbe probe(fixture(QStringLiteral("rotate-90.mp4")));
    const QImage image = decode(Snapshot::make(probe, workspace.folderForCurrentThread()));
    QCOMPARE(image.height(), 200);
    QVERIFY2(image.width() < 200, qPrintable(QString::number(image.width())));
}

// The report claims a duration of 0, so the seek is "0.0"; a 200-high picture shows that the first
// frame is still taken.
void SnapshotTest::zeroDurationTakesFirstFrame()
{
    SnapshotWorkspace workspace;
    const QString path = fixture(QStringLiteral("video-no-audio.mp4"));
    const FileProbe probe = FileProbe::fromReport(path, reportWithDuration(QStringLiteral("0")));
    QCOMPARE(probe.duration(), 0.0);
    const QImage image = decode(Snapshot::make(probe, workspace.folderForCurrentThread()));
    QCOMPARE(image.height(), 200);
}

// The stale file holds a real picture at the name the converter writes to. Equality with the
// default picture, not with `earlier`, shows that `make` never returns what it merely finds there.
void SnapshotTest::noFrameGivesDefaultPictureNotAStaleOne()
{
    SnapshotWorkspace workspace;
    const auto folder = workspace.folderForCurrentThread();
    QVERIFY(folder);
    // A picture of another file is left where the next one would be written.
    const FileProbe video(fixture(QStringLiteral("video-no-audio.mp4")));
    const QByteArray earlier = Snapshot::make(video, folder);
    QFile stale(QDir(*folder).filePath(Snapshot::fileName));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write(earlier);
    stale.close();

    const FileProbe audio(fixture(QStringLiteral("audio-only.m4a")));
    QCOMPARE(Snapshot::make(audio, folder), Snapshot::defaultPicture());

    // A seek past the end writes nothing either.
    const FileProbe pastEnd = FileProbe::fromReport(fixture(QStringLiteral("video-no-audio.mp4")),
                                                    reportWithDuration(QStringLiteral("600")));
    QCOMPARE(Snapshot::make(pastEnd, folder), Snapshot::defaultPicture());

    // The fallback must itself decode as a JPEG, since rows show it in place of a frame.
    const QImage fallback = decode(Snapshot::defaultPicture());
    QVERIFY(!fallback.isNull());
}

// The copied resources lack the converter, and the override points the code at them while
// `override` is alive. The probe is checked valid, so the default picture comes from the missing
// converter, not from a bad file.
void SnapshotTest::missingCreatorGivesDefaultPicture()
{
    QTemporaryDir resources;
    copyResourcesWithout(resources, {QStringLiteral("creator")});
    const ResourcesOverride override(resources.path());
    SnapshotWorkspace workspace;
    const FileProbe probe(fixture(QStringLiteral("video-no-audio.mp4")));
    QVERIFY(probe.isValidMediaFile());
    QCOMPARE(Snapshot::make(probe, workspace.folderForCurrentThread()), Snapshot::defaultPicture());
}

void SnapshotTest::hangingCreatorIsStoppedAtTheTimeLimit()
{
    QTemporaryDir resources;
    copyResourcesWithout(resources, {QStringLiteral("creator")});
    const QString creator = writeFile(resources, QStringLiteral("creator"), "#!/bin/sh\nexec sleep 60\n");
    // Owner-only permissions with execute, so the script can run.
    QFile::setPermissions(creator, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ResourcesOverride override(resources.path());
    SnapshotWorkspace workspace;
    const FileProbe probe(fixture(QStringLiteral("video-no-audio.mp4")));
    QElapsedTimer clock;
    clock.start();
    const QByteArray bytes = Snapshot::make(probe, workspace.folderForCurrentThread(), std::chrono::milliseconds(300));
    // Far above 300 ms for a loaded machine, yet below the default limit, so a limit
    // that is not passed on still fails here.
    static_assert(Snapshot::defaultTimeLimit > std::chrono::milliseconds(10000));
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(bytes, Snapshot::defaultPicture());
}

// Each thread asks the shared workspace for a folder from inside itself, so each gets the folder
// of its own thread.
void SnapshotTest::workersRenderSideBySideInTheirOwnFolders()
{
    SnapshotWorkspace workspace;
    const QStringList files{QStringLiteral("video-no-audio.mp4"), QStringLiteral("rotate-90.mp4")};
    QList<QByteArray> pictures(2);
    QList<QString> folders(2);
    QList<QThread *> threads;
    // Several rounds each, so the two converters really overlap.
    for (int i = 0; i < 2; ++i) {
        threads.append(QThread::create([&, i] {
            const FileProbe probe(fixture(files[i]));
            // `value_or` yields an empty string when no folder is given, which the check below
            // catches instead of dereferencing an empty optional.
            folders[i] = workspace.folderForCurrentThread().value_or(QString());
            for (int round = 0; round < 4; ++round)
                pictures[i] = Snapshot::make(probe, folders[i]);
        }));
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        // Each thread gets up to 60 s; it is deleted only after it has finished.
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QVERIFY(!folders[0].isEmpty());
    QVERIFY(folders[0] != folders[1]);
    // The folder of each worker sits directly in the workspace root.
    QVERIFY(QFileInfo(folders[0]).dir() == QDir(workspace.path()));
    const QImage landscape = decode(pictures[0]);
    const QImage portrait = decode(pictures[1]);
    QCOMPARE(landscape.height(), 200);
    QCOMPARE(portrait.height(), 200);
    // A landscape and a portrait width show that each thread got its own file's picture, not the
    // other's.
    QVERIFY(landscape.width() > 200);
    QVERIFY(portrait.width() < 200);
}

// The block bounds the workspace's life, so its destructor runs before the final checks.
void SnapshotTest::workspaceIsPrivateAndGoesAway()
{
    QString root;
    QString sub;
    {
        SnapshotWorkspace workspace;
        QVERIFY(workspace.isValid());
        root = workspace.path();
        QVERIFY(root != QDir::tempPath());
        const auto folder = workspace.folderForCurrentThread();
        QVERIFY(folder);
        // A second call from the same thread returns the same folder, not a new one.
        QCOMPARE(workspace.folderForCurrentThread(), folder);
        sub = *folder;
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        // Both the root and the subfolder need full owner access and no group or other bits at
        // all.
        for (const QString &path : {root, sub}) {
            const auto permissions = QFileInfo(path).permissions();
            QVERIFY2((permissions & ownerOnly) == ownerOnly, qPrintable(path));
            QVERIFY2(!(permissions & others), qPrintable(path));
        }
    }
    // Destruction removes the subfolder and the root alike.
    QVERIFY(!QFileInfo::exists(sub));
    QVERIFY(!QFileInfo::exists(root));
}

void SnapshotTest::workspaceGoesAwayWhenTheApplicationIsTerminated_data()
{
    QTest::addColumn<SignalMoment>("moment");
    QTest::newRow("as soon as the workspace exists") << SignalMoment::WorkspaceJustCreated;
    QTest::newRow("while start-up waits for a stuck instance") << SignalMoment::StartUpBlocked;
    QTest::newRow("during an intake, sheet up") << SignalMoment::IntakeRunning;
    QTest::newRow("in the loop") << SignalMoment::LoopRunning;
}

void SnapshotTest::workspaceGoesAwayWhenTheApplicationIsTerminated()
{
    // A logout sends SIGTERM at any moment; the private folder must never be left behind.
    QFETCH(SignalMoment, moment);
    constexpr int processWaitMs = 60000;
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // The application accepts only a runtime folder that no one else can enter.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A bus of the test's own: the application never meets an instance on the desktop's.
    PrivateBus bus;
    QVERIFY(bus.isValid());

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The application makes its workspace in this runtime folder, where `workspaces` finds it as a
    // `tonvale-*` entry.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    const QDir folder(runtime.path());
    const auto workspaces = [&] { return folder.entryList({QStringLiteral("tonvale-*")}, QDir::Dirs); };
    bool signalled = false;
    // Sends SIGTERM at most once, and only once the process has a pid. `signalled` turns true only
    // if `kill` succeeded, which the wait below relies on.
    const auto terminate = [&] {
        if (!signalled && app.processId() > 0)
            signalled = ::kill(pid_t(app.processId()), SIGTERM) == 0;
    };

    // Each moment is recognised by an event or a condition, never by a delay.
    QFileSystemWatcher watcher;
    // Held in an optional so that the stuck instance exists only in its row. Its destructor gives
    // the name back at the end of the test.
    std::optional<SilentInstance> stuck;
    QTemporaryDir resources;
    const QString snapshotStarted = resources.filePath(QStringLiteral("snapshot-started"));
    switch (moment) {
    case SignalMoment::WorkspaceJustCreated:
        // Any change to the runtime folder is checked, and the first time a `tonvale-*` folder is
        // listed the signal is sent.
        QVERIFY(watcher.addPath(runtime.path()));
        connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [&] {
            if (!workspaces().isEmpty())
                terminate();
        });
        break;
    case SignalMoment::StartUpBlocked:
        // Claims the reopen name on the private bus before the application starts. Its start-up
        // call then blocks, and `reopenCalled` triggers the signal.
        stuck.emplace(bus.service());
        QVERIFY(stuck->isRegistered());
        connect(&*stuck, &SilentInstance::reopenCalled, this, terminate);
        break;
    case SignalMoment::IntakeRunning: {
        // The snapshot converter says it has started, then hangs; the sheet stays up.
        copyResourcesWithout(resources, {QStringLiteral("creator")});
        const QString creator = writeFile(
            resources, QStringLiteral("creator"),
            QStringLiteral("#!/bin/sh\n: > '%1'\nexec sleep 60\n").arg(snapshotStarted).toUtf8());
        QFile::setPermissions(creator, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Points the application at the resources with the doctored converter.
        environment.insert(QStringLiteral("TONVALE_RESOURCES"), resources.path());
        // The screenshot hook is the one way to hand the application files at launch.
        environment.insert(QStringLiteral("TONVALE_SCREENSHOT"), resources.filePath(QStringLiteral("never.png")));
        environment.insert(QStringLiteral("TONVALE_SCREENSHOT_FILES"), fixture(QStringLiteral("video-no-audio.mp4")));
        break;
    }
    case SignalMoment::LoopRunning:
        break;
    }

    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(TONVALE_TEST_APP), {});
    QVERIFY(app.waitForStarted(processWaitMs));

    // The signal is sent only after the converter has reported that it started, so the intake is
    // surely under way.
    if (moment == SignalMoment::IntakeRunning) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(snapshotStarted), processWaitMs);
        terminate();
    } else if (moment == SignalMoment::LoopRunning) {
        // The reopen call is answered on the application's own thread, so a reply means
        // its events are being handled.
        QTRY_VERIFY_WITH_TIMEOUT(bus.client().interface()->isServiceRegistered(ReopenService::serviceName).value(),
                                 processWaitMs);
        // Calls `reopen` on "/", with the interface name equal to the service name.
        const QDBusMessage call = QDBusMessage::createMethodCall(ReopenService::serviceName, QStringLiteral("/"),
                                                                 ReopenService::serviceName, QStringLiteral("reopen"));
        const QDBusMessage reply = bus.client().call(call, QDBus::Block, processWaitMs);
        // An error reply or a timeout fails the row before any signal is sent.
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        terminate();
    }
    // In the watcher and stuck-instance rows, `terminate` runs from handlers that fire while this
    // wait processes events.
    QTRY_VERIFY_WITH_TIMEOUT(signalled, processWaitMs);

    // The process may already have ended while the test was waiting for an event.
    QTRY_COMPARE_WITH_TIMEOUT(app.state(), QProcess::NotRunning, processWaitMs);
    // A normal exit with code 0 means the application caught SIGTERM and quit by itself; being
    // killed by the signal would be a crash exit.
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    // No `tonvale-*` folder may remain in the runtime folder.
    QCOMPARE(workspaces(), QStringList());
    // Ended by the signal, not by the intake finishing once the snapshot timed out.
    if (moment == SignalMoment::IntakeRunning)
        QVERIFY(!QFileInfo::exists(resources.filePath(QStringLiteral("never.png"))));
}

} // namespace tonvale
