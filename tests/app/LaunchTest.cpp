// Tests of the desktop program's command line, with the real program where a launch
// is what is tested.
#include "LaunchTest.h"

#include "PrivateBus.h"
#include "app/CommandLine.h"
#include "app/ReopenService.h"
#include "support/app/AppTestSupport.h"
#include "tools/FileName.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

#include <unistd.h>

namespace tonvale {

using namespace tonvale::test;

namespace {

constexpr int processWaitMs = 60000;

QStringList filePathsOfRows(const AppDelegate &delegate)
{
    QStringList paths;
    for (const FileRow &row : delegate.fileListArrayController()->arrangedObjects())
        paths.append(row.filePath);
    return paths;
}

// The real program on the test's bus and platform, in `workingFolder`.
void prepare(QProcess &app, const PrivateBus &bus, const QString &workingFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(environment);
    app.setWorkingDirectory(workingFolder);
    app.setProgram(QStringLiteral(TONVALE_TEST_APP));
}

} // namespace

void LaunchTest::argumentsBecomeFileLocations_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QStringList>("locations");

    QTest::newRow("none") << QStringList() << CommandLine::Action::Run << QStringList();
    QTest::newRow("relative, absolute and file:// in order")
        << QStringList{QStringLiteral("Dub.mp4"), QStringLiteral("/m/Trip 2.mkv"),
                       QStringLiteral("file:///m/Caf%C3%A9.webm")}
        << CommandLine::Action::Run
        << QStringList{QStringLiteral("file:///work/films/Dub.mp4"), QStringLiteral("file:///m/Trip%202.mkv"),
                       QStringLiteral("file:///m/Caf%C3%A9.webm")};
    QTest::newRow("dot segments go") << QStringList{QStringLiteral("../x/./a.mkv")} << CommandLine::Action::Run
                                     << QStringList{QStringLiteral("file:///work/x/a.mkv")};
    QTest::newRow("a name that is not UTF-8 keeps its byte")
        << QStringList{FileName::fromBytes(QByteArray("caf\xe9.mp3"))} << CommandLine::Action::Run
        << QStringList{QStringLiteral("file:///work/films/caf%E9.mp3")};
    QTest::newRow("a location that is no file is kept for the intake to refuse")
        << QStringList{QStringLiteral("https://example.org/a.mkv")} << CommandLine::Action::Run
        << QStringList{QStringLiteral("https://example.org/a.mkv")};
    QTest::newRow("help wins over files")
        << QStringList{QStringLiteral("a.mkv"), QStringLiteral("--help")} << CommandLine::Action::Help << QStringList();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << CommandLine::Action::Help << QStringList();
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << CommandLine::Action::Version
                             << QStringList();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus"), QStringLiteral("a.mkv")}
                                    << CommandLine::Action::Refused << QStringList();
    QTest::newRow("after --, dashes are names")
        << QStringList{QStringLiteral("--"), QStringLiteral("--help"), QStringLiteral("-a.mkv")}
        << CommandLine::Action::Run
        << QStringList{QStringLiteral("file:///work/films/--help"), QStringLiteral("file:///work/films/-a.mkv")};
}

void LaunchTest::argumentsBecomeFileLocations()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QStringList, locations);
    const CommandLine::Launch launch = CommandLine::parse(arguments, QStringLiteral("/work/films"));
    QCOMPARE(launch.action, action);
    QStringList given;
    for (const QUrl &file : launch.files)
        given.append(QString::fromLatin1(file.toEncoded()));
    QCOMPARE(given, locations);
    QCOMPARE(launch.problem.isEmpty(), action != CommandLine::Action::Refused);
    QCOMPARE(CommandLine::earlyAction(arguments),
             action == CommandLine::Action::Refused ? CommandLine::Action::Run : action);
}

void LaunchTest::helpAndBadOptionsPrintUsage()
{
    // The usage needs no display: without any platform a window would abort the program.
    QProcess help;
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        bare.remove(QString::fromLatin1(name));
    help.setProcessEnvironment(bare);
    help.start(QStringLiteral(TONVALE_TEST_APP), {QStringLiteral("--help"), fixture(QStringLiteral("audio-only.mp3"))});
    QVERIFY(help.waitForFinished(processWaitMs));
    QCOMPARE(help.exitStatus(), QProcess::NormalExit);
    QCOMPARE(help.exitCode(), 0);
    const QString usage = QString::fromUtf8(help.readAllStandardOutput());
    QVERIFY2(usage.startsWith(QStringLiteral("Usage: tonvale [OPTION]... [FILE]...\n")), qPrintable(usage));
    QCOMPARE(usage, CommandLine::usage());

    PrivateBus bus;
    QVERIFY(bus.isValid());
    QProcess refused;
    prepare(refused, bus, scratch_->path());
    refused.setArguments({QStringLiteral("--bogus")});
    refused.start();
    QVERIFY(refused.waitForFinished(processWaitMs));
    QCOMPARE(refused.exitCode(), 2);
    const QString said = QString::fromUtf8(refused.readAllStandardError());
    QVERIFY2(said.startsWith(QStringLiteral("tonvale: unknown option --bogus\n")), qPrintable(said));
    QVERIFY(said.contains(CommandLine::usage()));
    // It ended before it claimed the name: a later launch is not handed to it.
    QVERIFY(!bus.client().interface()->isServiceRegistered(ReopenService::serviceName).value());
}

void LaunchTest::firstLaunchTakesInTheFilesGiven()
{
    // `tonvale Dub.mp4` from a terminal in the file's folder, and a location as a file
    // manager may give it. The screenshot hook names the listed files once the intake
    // of the launch has ended, and quits.
    copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("Dub one.mp3"));
    const QString located = copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("Café.m4a"));
    PrivateBus bus;
    QVERIFY(bus.isValid());
    QProcess app;
    prepare(app, bus, scratch_->path());
    QProcessEnvironment environment = app.processEnvironment();
    environment.insert(QStringLiteral("TONVALE_SCREENSHOT"), scratch_->filePath(QStringLiteral("window.png")));
    app.setProcessEnvironment(environment);
    app.setArguments({QStringLiteral("Dub one.mp3"), QUrl::fromLocalFile(located).toString()});
    app.setProcessChannelMode(QProcess::SeparateChannels);
    app.start();
    QVERIFY(app.waitForFinished(processWaitMs));
    QCOMPARE(app.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(app.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("Dub one.mp3"), QStringLiteral("Café.m4a")}));
}

void LaunchTest::secondLaunchHandsItsFilesToTheRunningWindow()
{
    // This controller is the running instance; the program launched with files hands
    // them over and ends without a window of its own.
    launch();
    PrivateBus bus;
    QVERIFY(bus.isValid());
    auto *service = new ReopenService(*delegate_);
    QCOMPARE(service->claim({}, bus.service()), ReopenService::Role::First);
    const QString name = FileName::fromBytes(QByteArray("Tr\xe4iler.mp3"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("audio-only.mp3")), scratch_->filePath(QStringLiteral("x"))));
    const QByteArray nameOnDisk = FileName::bytes(scratch_->path() + QLatin1Char('/') + name);
    QVERIFY(::rename(QFile::encodeName(scratch_->filePath(QStringLiteral("x"))).constData(), nameOnDisk.constData())
            == 0);
    // Qt cannot remove a name it cannot spell, so the scratch folder could not go either.
    const auto removeName = qScopeGuard([&nameOnDisk] { ::unlink(nameOnDisk.constData()); });
    copyFixture(*scratch_, QStringLiteral("mkv-h264-aac-ac3-subs.mkv"), QStringLiteral("Dub.mkv"));

    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    QProcess second;
    prepare(second, bus, scratch_->path());
    // A shell gives the name's byte as it is; QProcess would encode the argument as text.
    second.setProgram(QStringLiteral("/bin/sh"));
    second.setArguments({QStringLiteral("-c"), QStringLiteral("exec \"$0\" Dub.mkv \"$(printf 'Tr\\344iler.mp3')\""),
                         QStringLiteral(TONVALE_TEST_APP)});
    second.start();
    QVERIFY(second.waitForStarted(processWaitMs));
    // The call is answered here, so the events must be handled while the launch waits.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, processWaitMs);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(finished.wait(intakeWaitMs) || finished.size() == 1);
    QCOMPARE(finished.first().first().toStringList(), QStringList());
    // Every byte of the name made it across the bus.
    QCOMPARE(filePathsOfRows(*delegate_),
             (QStringList{scratch_->filePath(QStringLiteral("Dub.mkv")), scratch_->path() + QLatin1Char('/') + name}));
}

} // namespace tonvale
