// Tonvale's desktop entry point: the application object, the controller and the loop.
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/ReopenService.h"
#include "app/ScreenshotHook.h"
#include "app/Translations.h"
#include "tonvale/Version.h"
#include "tools/FileName.h"
#include "tools/TerminationSignals.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include <cstdio>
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
    tonvale::takeScreenshotWhenAsked(delegate, launch.files.isEmpty() ? 0 : 1);
    // A signal seen while starting up (an event handled before the loop) ends the run here.
    const int status = termination.requested() ? 0 : app.exec();
    delegate.applicationWillTerminate();
    return status;
}
