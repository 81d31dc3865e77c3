// Tonvale's desktop entry point: the application object, the controller and the loop.
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/ReopenService.h"
#include "app/RunFollower.h"
#include "app/SheetDialog.h"
#include "app/Translations.h"
#include "tonvale/Version.h"
#include "tools/FileName.h"
#include "tools/TerminationSignals.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

QStringList argumentsAfterProgram(int argc, char **argv)
{
    return argc > 1 ? tonvale::FileName::fromBytes(argc - 1, argv + 1) : QStringList();
}

// Answered before the application object exists, which needs a display: the
// version and the usage can be asked for over ssh, in a package check or a script.
std::optional<int> answerEarly(int argc, char **argv)
{
    switch (tonvale::CommandLine::earlyAction(argumentsAfterProgram(argc, argv))) {
    case tonvale::CommandLine::Action::Help:
        std::fputs(qPrintable(tonvale::CommandLine::usage()), stdout);
        return 0;
    case tonvale::CommandLine::Action::Version:
        std::printf("tonvale %s\n", tonvale::version);
        return 0;
    default:
        return std::nullopt;
    }
}

// A picture of `widget` as the PNG `path`; says so on stderr when it cannot be written.
bool savePicture(QWidget *widget, const QString &path)
{
    const bool saved = widget && widget->grab().save(path, "PNG");
    if (!saved)
        std::fprintf(stderr, "Could not write the screenshot %s\n", qPrintable(path));
    return saved;
}

// Whether some row's file is through and another's is being converted.
bool runIsUnderWay(const tonvale::FileListModel &list)
{
    using State = tonvale::FileListModel::Status::State;
    bool through = false;
    bool converting = false;
    for (int row = 0; row < list.rowCount(); ++row) {
        const State state = list.status(row).state;
        through = through || state == State::Done || state == State::Failed;
        converting = converting || state == State::Converting;
    }
    return through && converting;
}

// With TONVALE_SCREENSHOT_RUN: the listed files are saved into that folder, and the
// pictures are "<name>-during.png" and "<name>-sheet.png" (the window and the progress
// sheet once a file is through, another converting and the time left is told), then
// `output` and "<name>-report.png" (the window and the report) once the run has ended.
void takeRunScreenshots(tonvale::AppDelegate &delegate, const QString &output, const QString &folder)
{
    const QString stem = output.endsWith(QStringLiteral(".png")) ? output.chopped(4) : output;
    auto during = std::make_shared<bool>(false);
    QObject::connect(delegate.runFollower(), &tonvale::RunFollower::lineChanged, &delegate, [&delegate, stem, during] {
        if (*during || !delegate.runFollower()->secondsLeft() || !runIsUnderWay(*delegate.fileListArrayController()))
            return;
        *during = true;
        savePicture(delegate.window(), stem + QStringLiteral("-during.png"));
        savePicture(delegate.progressWindow(), stem + QStringLiteral("-sheet.png"));
    });
    QObject::connect(&delegate, &tonvale::AppDelegate::extractionFinished, &delegate, [&delegate, output, stem] {
        // A moment for the list and the report to be laid out and painted.
        QTimer::singleShot(500, &delegate, [&delegate, output, stem] {
            const bool saved = savePicture(delegate.window(), output)
                && savePicture(delegate.currentAlert(), stem + QStringLiteral("-report.png"));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    delegate.collectExtractionJobs(folder);
}

// For scripts/screenshot.sh and the launch tests only: TONVALE_SCREENSHOT names a PNG
// to write and TONVALE_SCREENSHOT_FILES files (separated by ':') to add after those of
// the command line. The window is grabbed once every intake of the launch has ended,
// the listed files are named on the standard output, one a line, and the application
// quits; with TONVALE_SCREENSHOT_RUN the pictures are taken of a run instead (above).
// `launchIntakes` is how many intakes the launch has started itself.
void takeScreenshotWhenAsked(tonvale::AppDelegate &delegate, int launchIntakes)
{
    const QString output = qEnvironmentVariable("TONVALE_SCREENSHOT");
    if (output.isEmpty())
        return;
    QList<QUrl> files;
    const QStringList paths
        = qEnvironmentVariable("TONVALE_SCREENSHOT_FILES").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &path : paths)
        files.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    // With nothing else to take in, an empty intake still ends, and the grab follows it.
    const bool addsFiles = !files.isEmpty() || launchIntakes == 0;
    auto remaining = std::make_shared<int>(launchIntakes + (addsFiles ? 1 : 0));

    QObject::connect(&delegate, &tonvale::AppDelegate::intakeFinished, &delegate, [&delegate, output, remaining] {
        if (--*remaining != 0)
            return;
        // The first file selected, so that the picture shows its tracks too.
        delegate.fileListView()->selectRow(0);
        // A moment for the list to be laid out and painted with its last row.
        QTimer::singleShot(500, &delegate, [&delegate, output] {
            for (const tonvale::FileRow &row : delegate.fileListArrayController()->arrangedObjects())
                std::printf("%s\n", tonvale::FileName::bytes(row.fileName).constData());
            std::fflush(stdout);
            const QString runFolder = qEnvironmentVariable("TONVALE_SCREENSHOT_RUN");
            if (!runFolder.isEmpty())
                takeRunScreenshots(delegate, output, runFolder);
            else
                QCoreApplication::exit(savePicture(delegate.window(), output) ? 0 : 1);
        });
    });
    if (addsFiles)
        delegate.addFiles(files);
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> status = answerEarly(argc, argv))
        return *status;
    QApplication app(argc, argv);
    // What is left once Qt has taken its own options (-platform, -style and the like).
    const tonvale::CommandLine::Launch launch = tonvale::CommandLine::parse(argumentsAfterProgram(argc, argv),
                                                                            QDir::currentPath());
    if (launch.action == tonvale::CommandLine::Action::Refused) {
        std::fprintf(stderr, "tonvale: %s\n\n%s", qPrintable(launch.problem),
                     qPrintable(tonvale::CommandLine::usage()));
        return 2;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Tonvale"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tonvale.org"));
    QCoreApplication::setApplicationName(QStringLiteral("Tonvale"));
    // Names the installed desktop entry, so the desktop shows its icon and name.
    QGuiApplication::setDesktopFileName(tonvale::AppDelegate::desktopId);
    QGuiApplication::setWindowIcon(tonvale::AppDelegate::appIcon());
    // The interface in the desktop's language where Tonvale has a translation for it.
    tonvale::Translations::install(app);

    // Before the controller creates the private snapshot folder: a signal from here on
    // ends the run through the shutdown below, which removes the folder.
    const tonvale::TerminationSignals termination;
    tonvale::AppDelegate delegate;
    auto *reopen = new tonvale::ReopenService(delegate);
    if (reopen->claim(launch.files) == tonvale::ReopenService::Role::Duplicate)
        return 0;

    QGuiApplication::setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed());
    delegate.window()->show();
    delegate.applicationDidFinishLaunching();
    // The files of the command line, as if dropped on the window.
    if (!launch.files.isEmpty())
        delegate.addFiles(launch.files);
    takeScreenshotWhenAsked(delegate, launch.files.isEmpty() ? 0 : 1);
    // A signal seen while starting up (an event handled before the loop) ends the run here.
    const int status = termination.requested() ? 0 : app.exec();
    delegate.applicationWillTerminate();
    return status;
}
