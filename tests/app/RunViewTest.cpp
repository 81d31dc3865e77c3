// Tests of a run as the window shows it: the Status column through success, failure,
// cancel and a retry of the failed files; the sheet's line; the notification at the
// end of a run and the launcher's progress, heard on a private bus.
#include "RunViewTest.h"

#include "LauncherListener.h"
#include "app/FileListModel.h"
#include "app/FileManagerReveal.h"
#include "app/LauncherEntry.h"
#include "app/RunFollower.h"
#include "app/SheetDialog.h"
#include "support/FolderEntries.h"
#include "support/app/AppTestSupport.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <vector>

namespace tonvale {

using namespace tonvale::test;

namespace {

using State = FileListModel::Status::State;

// Every status text each listed row shows, in order, from the moment the log is made.
class StatusLog {
public:
    explicit StatusLog(const FileListModel &list) : list_(list)
    {
        for (int row = 0; row < list.rowCount(); ++row)
            shown_.append(text(row));
        texts_.resize(shown_.size());
        QObject::connect(
            &list, &QAbstractItemModel::dataChanged, &context_, [this](const QModelIndex &from, const QModelIndex &to) {
                if (from.column() > FileListModel::statusColumn || to.column() < FileListModel::statusColumn)
                    return;
                for (int row = from.row(); row <= to.row() && row < shown_.size(); ++row)
                    note(row);
            });
    }

    QStringList of(int row) const { return texts_.value(row); }

private:
    QString text(int row) const
    {
        return list_.data(list_.index(row, FileListModel::statusColumn), Qt::DisplayRole).toString();
    }
    void note(int row)
    {
        const QString now = text(row);
        if (now == shown_.at(row))
            return;
        shown_[row] = now;
        texts_[row].append(now);
    }

    const FileListModel &list_;
    QObject context_;
    QStringList shown_;
    QList<QStringList> texts_;
};

// Whether a row went Waiting, Converting (at least once), then `last`.
bool wentThrough(const QStringList &texts, const QString &last)
{
    if (texts.size() < 3 || texts.first() != QStringLiteral("Waiting") || texts.last() != last)
        return false;
    for (qsizetype k = 1; k + 1 < texts.size(); ++k) {
        if (!texts.at(k).startsWith(QStringLiteral("Converting ")))
            return false;
    }
    return true;
}

QString statusOf(const AppDelegate &delegate, int row)
{
    return FileListModel::statusText(delegate.fileListArrayController()->status(row));
}

// A converter that refuses the input named `name`, as the real one refuses a damaged file.
QString refusing(const char *name)
{
    return QStringLiteral("case \"$*\" in *%1*) echo '%1: Invalid data found when processing input' >&2; exit 1;; "
                          "esac\nexec \"$REAL\" \"$@\"")
        .arg(QLatin1String(name));
}

// The same call every time from the client's connection: once the service has it,
// every call sent before it on that connection has arrived too.
void sendLaterCall(const QDBusConnection &client)
{
    client.asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities")));
}

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

RunJob job(int position)
{
    RunJob job;
    job.position = position;
    job.row = position;
    return job;
}

} // namespace

void RunViewTest::init()
{
    AppTestCase::init();
    if (QTest::currentTestFailed())
        return;
    bus_ = std::make_unique<PrivateBus>();
    QVERIFY(bus_->isValid());
    fileManager_ = std::make_unique<FakeFileManager>(bus_->service());
    QVERIFY(fileManager_->isRegistered());
    notifications_ = std::make_unique<FakeNotifications>(bus_->service());
    QVERIFY(notifications_->isRegistered());
    delegate_->setFileManagerReveal(FileManagerReveal(bus_->client(), [](const QUrl &) { return false; }));
    delegate_->setDesktopBus(bus_->client());
}

void RunViewTest::cleanup()
{
    // The controller goes first: a run still going uses the bus.
    AppTestCase::cleanup();
    notifications_.reset();
    fileManager_.reset();
    bus_.reset();
}

QString RunViewTest::save(const QString &name)
{
    return chooseSaveFolder(*delegate_, scratch_->path(), name, [this] { saveButton(*delegate_)->click(); });
}

void RunViewTest::statusesFollowEachJobUntilTheNextSaveOrRowsChange()
{
    const QString good = copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("good.mp3"));
    const QString refused = copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("refused.m4a"));
    QCOMPARE(intake({good, refused, fixture(QStringLiteral("video-no-audio.mp4"))}), QStringList());
    const ConverterScript converter(refusing("refused.m4a"));
    FileListModel *list = delegate_->fileListArrayController();
    QCOMPARE(list->headerData(FileListModel::statusColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Status"));

    StatusLog log(*list);
    QVERIFY(!save(QStringLiteral("Statuses")).isEmpty());
    // At once: the rows with a job wait, and the sheet counts their files.
    QCOMPARE(statusOf(*delegate_, 0), QStringLiteral("Waiting"));
    QCOMPARE(statusOf(*delegate_, 2), QString());
    QVERIFY(delegate_->progressDetail()->isVisibleTo(delegate_->progressWindow()));
    QCOMPARE(delegate_->progressDetail()->text(), QStringLiteral("0 of 2 files"));
    const auto report = waitForRun(*delegate_);
    QVERIFY(report);
    QCOMPARE(report->failedJobs.size(), 1);

    QVERIFY2(wentThrough(log.of(0), QStringLiteral("Done")), qPrintable(log.of(0).join(QStringLiteral(" > "))));
    QVERIFY2(wentThrough(log.of(1), QStringLiteral("Failed")), qPrintable(log.of(1).join(QStringLiteral(" > "))));
    QCOMPARE(log.of(2), QStringList()); // no track, no job, no status
    // Why it failed: in the row's tooltip, and in the report.
    const QString why = QStringLiteral("refused.m4a: Invalid data found when processing input");
    QCOMPARE(list->data(list->index(1, FileListModel::statusColumn), Qt::ToolTipRole).toString(),
             QStringLiteral("The converter exited with status 1.\n") + why);
    QVERIFY(!list->data(list->index(0, FileListModel::statusColumn), Qt::ToolTipRole).isValid());
    QVERIFY(delegate_->currentAlert());
    QVERIFY(delegate_->currentAlert()->informativeText().contains(why));
    QCOMPARE(delegate_->progressDetail()->text(), QStringLiteral("2 of 2 files"));
    delegate_->currentAlert()->accept();
    QTRY_VERIFY_WITH_TIMEOUT(!delegate_->currentAlert(), eventWaitMs);
    QCOMPARE(statusOf(*delegate_, 0), QStringLiteral("Done"));

    // The next Save starts every row afresh.
    StatusLog again(*list);
    QVERIFY(!save(QStringLiteral("Again")).isEmpty());
    QVERIFY(waitForRun(*delegate_));
    QCOMPARE(again.of(0).mid(0, 2), (QStringList{QString(), QStringLiteral("Waiting")}));
    QVERIFY(wentThrough(again.of(0).mid(1), QStringLiteral("Done")));
    QVERIFY(wentThrough(again.of(1).mid(1), QStringLiteral("Failed")));
    delegate_->currentAlert()->accept();

    // Rows that go take every status with them: the list is no longer the one saved.
    list->removeRowsAt({2});
    QCOMPARE(statusOf(*delegate_, 0), QString());
    QCOMPARE(statusOf(*delegate_, 1), QString());
}

void RunViewTest::cancelLeavesNoRowDone()
{
    QCOMPARE(intake({copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("one.mp3")),
                     copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("two.m4a")),
                     copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("three.mp3"))}),
             QStringList());
    // The second file's converter goes round its input until it is stopped.
    const ConverterScript converter(QStringLiteral("case \"$*\" in *two.m4a*) exec \"$REAL\" -stream_loop -1 -re "
                                                   "\"$@\";; esac\nexec \"$REAL\" \"$@\""));
    LauncherListener launcher(bus_->service(), LauncherEntry(AppDelegate::desktopId).objectPath());
    QVERIFY(launcher.isListening());
    QVERIFY(!save(QStringLiteral("Cancelled")).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(statusOf(*delegate_, 1).startsWith(QStringLiteral("Converting ")), runWaitMs);
    QCOMPARE(statusOf(*delegate_, 0), QStringLiteral("Done"));
    QCOMPARE(statusOf(*delegate_, 2), QStringLiteral("Waiting"));

    QSignalSpy finished(delegate_.get(), &AppDelegate::extractionFinished);
    delegate_->progressCancel()->click();
    QVERIFY(finished.wait(runWaitMs));
    // The cancel removed the first file's tracks too: no row says they are there.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(statusOf(*delegate_, row), QStringLiteral("Cancelled"));
    // No retry after a cancel, and no progress left on the launcher.
    QVERIFY(delegate_->currentAlert());
    QVERIFY(!buttonWithText(delegate_->currentAlert(), QStringLiteral("Retry Failed Files")));
    const QVariantMap hidden{{QStringLiteral("progress-visible"), false}};
    QTRY_VERIFY_WITH_TIMEOUT(!launcher.updates().isEmpty() && launcher.updates().last().properties == hidden,
                             eventWaitMs);
}

void RunViewTest::retryRunsOnlyTheFailedJobsIntoTheSameFolder()
{
    QCOMPARE(intake({copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("one.mp3")),
                     copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("two.m4a")),
                     copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("three.mp3"))}),
             QStringList());
    // The second file fails until the file "mended" exists; every start is logged.
    const QString mended = scratch_->filePath(QStringLiteral("mended"));
    const ConverterScript converter(
        QStringLiteral("echo \"$*\" >> \"$LOG\"\ncase \"$*\" in *two.m4a*) [ -e '%1' ] || { echo 'two.m4a: "
                       "Invalid data found when processing input' >&2; exit 1; };; esac\nexec \"$REAL\" \"$@\"")
            .arg(mended));
    const QString folder = save(QStringLiteral("Retried"));
    const auto first = waitForRun(*delegate_);
    QVERIFY(first);
    QCOMPARE(first->failedJobs.size(), 1);
    QCOMPARE(folderEntries(folder), (QStringList{QStringLiteral("one 1.mp3"), QStringLiteral("three 1.mp3")}));
    QMessageBox *alert = delegate_->currentAlert();
    QVERIFY(alert);
    QVERIFY(buttonWithText(alert, QStringLiteral("Retry Failed Files")));
    QVERIFY(buttonWithText(alert, QStringLiteral("Show in Finder")));

    // Something of the user's in the folder meanwhile: a retry must not replace it.
    QFile notes(folder + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("mine") == 4);
    notes.close();
    QVERIFY(QFile(mended).open(QIODevice::WriteOnly));
    StatusLog log(*delegate_->fileListArrayController());
    QSignalSpy finished(delegate_.get(), &AppDelegate::extractionFinished);
    buttonWithText(alert, QStringLiteral("Retry Failed Files"))->click();
    QVERIFY(finished.wait(runWaitMs));
    const auto retry = finished.first().first().value<ExtractionReport>();

    // Only the failed job ran again, into the same folder, beside what was there.
    QVERIFY(retry.succeeded());
    QCOMPARE(retry.outputFolder, folder);
    QCOMPARE(retry.writtenFiles, QStringList{folder + QStringLiteral("/two 1.aac")});
    const QStringList starts = linesOf(converter.log());
    QCOMPARE(starts.size(), 4);
    QVERIFY(starts.last().contains(QStringLiteral("two.m4a")));
    QCOMPARE(folderEntries(folder),
             (QStringList{QStringLiteral("notes.txt"), QStringLiteral("one 1.mp3"), QStringLiteral("three 1.mp3"),
                          QStringLiteral("two 1.aac")}));
    QCOMPARE(folderEntries(scratch_->path()).filter(QStringLiteral(".replaced-")), QStringList());
    // Its row waited and ran again; the others kept what they had.
    QCOMPARE(log.of(0), QStringList());
    QCOMPARE(log.of(2), QStringList());
    QVERIFY2(wentThrough(log.of(1), QStringLiteral("Done")), qPrintable(log.of(1).join(QStringLiteral(" > "))));
    // And it reports again, on its own file.
    QVERIFY(delegate_->currentAlert());
    QCOMPARE(delegate_->currentAlert()->text(), QStringLiteral("Audio File(s) extracted sucessfully:\n") + folder);
    QCOMPARE(delegate_->currentAlert()->informativeText(),
             QStringLiteral("1 track(s) from 1 file(s) written.\n\nQuestions?: support@tonvale.org"));
    QCOMPARE(buttonTexts(delegate_->currentAlert()),
             (QStringList{QStringLiteral("OK"), QStringLiteral("Show in Finder")}));
}

void RunViewTest::oneNotificationPerRunOnlyWhileTheUserIsElsewhere()
{
    QCOMPARE(intake({copyFixture(*scratch_, QStringLiteral("audio-only.mp3"), QStringLiteral("good.mp3")),
                     copyFixture(*scratch_, QStringLiteral("audio-only.m4a"), QStringLiteral("refused.m4a"))}),
             QStringList());
    // Each converter waits until the file "go" exists, so the test can leave the window.
    const QString go = scratch_->filePath(QStringLiteral("go"));
    const ConverterScript converter(QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done\n").arg(go)
                                    + refusing("refused.m4a"));

    // The user stays with the window: no notification.
    delegate_->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(delegate_->window()));
    QVERIFY(QFile(go).open(QIODevice::WriteOnly));
    QVERIFY(!save(QStringLiteral("Here")).isEmpty());
    QVERIFY(waitForRun(*delegate_));
    delegate_->currentAlert()->accept();
    sendLaterCall(bus_->client());
    QTRY_COMPARE_WITH_TIMEOUT(notifications_->calls(), 1, eventWaitMs);
    QCOMPARE(notifications_->shown().size(), 0);

    // The user goes to another window while the run goes: one notification at its end.
    QVERIFY(QFile::remove(go));
    const QString folder = save(QStringLiteral("Away"));
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(QFile(go).open(QIODevice::WriteOnly));
    QVERIFY(waitForRun(*delegate_));
    QTRY_COMPARE_WITH_TIMEOUT(notifications_->shown().size(), 1, eventWaitMs);
    const FakeNotifications::Notification notification = notifications_->shown().first();
    QCOMPARE(notification.summary, QStringLiteral("1 file saved in Away, 1 failed"));
    QCOMPARE(notification.appName, QStringLiteral("Tonvale"));
    QCOMPARE(notification.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Show Folder")}));
    QCOMPARE(notification.hints.value(QStringLiteral("desktop-entry")).toString(), AppDelegate::desktopId);

    // Its action shows the folder's files in the file manager.
    notifications_->chooseAction(notification.id, QStringLiteral("default"));
    QTRY_COMPARE_WITH_TIMEOUT(fileManager_->calls().size(), 1, eventWaitMs);
    QCOMPARE(fileManager_->calls().first().method, QStringLiteral("ShowItems"));
    QCOMPARE(fileManager_->calls().first().uris,
             QStringList{QUrl::fromLocalFile(folder + QStringLiteral("/good 1.mp3")).toString(QUrl::FullyEncoded)});

    // Exactly one: nothing else came before a later call.
    sendLaterCall(bus_->client());
    QTRY_COMPARE_WITH_TIMEOUT(notifications_->calls(), 3, eventWaitMs);
    QCOMPARE(notifications_->shown().size(), 1);
}

void RunViewTest::launcherProgressReachesTheEndThenHides()
{
    QCOMPARE(intake({fixture(QStringLiteral("audio-only.mp3")), fixture(QStringLiteral("audio-only.m4a"))}),
             QStringList());
    const LauncherEntry entry(AppDelegate::desktopId);
    LauncherListener launcher(bus_->service(), entry.objectPath());
    QVERIFY(launcher.isListening());
    QVERIFY(!save(QStringLiteral("Launcher")).isEmpty());
    QVERIFY(waitForRun(*delegate_));
    const QVariantMap hidden{{QStringLiteral("progress-visible"), false}};
    QTRY_VERIFY_WITH_TIMEOUT(!launcher.updates().isEmpty() && launcher.updates().last().properties == hidden,
                             eventWaitMs);

    const QList<LauncherListener::Update> updates = launcher.updates();
    QVERIFY(updates.size() >= 3);
    double last = -1;
    for (qsizetype k = 0; k + 1 < updates.size(); ++k) {
        QCOMPARE(updates.at(k).appUri, QStringLiteral("application://org.tonvale.Tonvale.desktop"));
        QCOMPARE(updates.at(k).properties.value(QStringLiteral("progress-visible")), QVariant(true));
        const double progress = updates.at(k).properties.value(QStringLiteral("progress")).toDouble();
        QVERIFY2(progress >= last, qPrintable(QStringLiteral("went back to %1").arg(progress)));
        last = progress;
    }
    QCOMPARE(last, 1.0);
}

void RunViewTest::sheetLineCountsFilesAndTellsTheTimeLeftOnceKnown()
{
    // Four jobs of 30 media seconds, one at a time at a steady 3x, on a clock of the
    // test's own, fed through the runner's own signals: 40 s in all.
    ExtractionRunner runner;
    FileListModel list;
    RunFollower follower(runner, list);
    double now = 0;
    follower.setClock([&now] { return now; });
    follower.begin({0, 0, 0, 0}, {30, 30, 30, 30});
    QCOMPARE(follower.line(), QStringLiteral("0 of 4 files"));

    // Reports every half second: 20 steps of 5% a job.
    int tick = 0;
    std::optional<double> shownFrom;
    for (int k = 0; k < 4; ++k) {
        Q_EMIT runner.jobStarted(job(k));
        for (int step = 1; step < 20; ++step) {
            now = ++tick * 0.5;
            Q_EMIT runner.jobMoved(job(k), step * 0.05);
            Q_EMIT runner.progressChanged((k + step * 0.05) * 25);
            const std::optional<double> left = follower.secondsLeft();
            const double truth = 40 - now;
            if (left && !shownFrom)
                shownFrom = now;
            // Never before 3 s; within 10% of the truth once shown.
            QVERIFY(!left || now >= 3);
            if (left && truth >= 3)
                QVERIFY2(std::abs(*left - truth) <= 0.1 * truth,
                         qPrintable(QStringLiteral("%1 s left at %2 s").arg(*left).arg(now)));
            if (tick == 8)
                QCOMPARE(follower.line(), QStringLiteral("0 of 4 files \u00b7 about 40 seconds left"));
            if (tick == 44)
                QCOMPARE(follower.line(), QStringLiteral("2 of 4 files \u00b7 about 20 seconds left"));
        }
        now = ++tick * 0.5;
        Q_EMIT runner.jobSucceeded(job(k), {});
    }
    QVERIFY(shownFrom && *shownFrom <= 3.5);
    // Once the bar is full only the files are counted.
    Q_EMIT runner.progressChanged(100);
    QCOMPARE(follower.line(), QStringLiteral("4 of 4 files"));
    QCOMPARE(follower.secondsLeft(), std::nullopt);

    // The rounding as people say it.
    QCOMPARE(RunFollower::timeLeftText(SpokenTime::of(100)), QStringLiteral("about 2 minutes left"));
    QCOMPARE(RunFollower::timeLeftText(SpokenTime::of(62)), QStringLiteral("about 1 minute left"));
    QCOMPARE(RunFollower::timeLeftText(SpokenTime::of(3600)), QStringLiteral("about 1 hour left"));
    QCOMPARE(RunFollower::timeLeftText(SpokenTime::of(4800)), QStringLiteral("about 1 h 20 min left"));
    QCOMPARE(RunFollower::filesText(0, 1), QStringLiteral("0 of 1 file"));
}

} // namespace tonvale
