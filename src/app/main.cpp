// Tonvale's desktop entry point: the application object, the controller and the loop.
#include "app/AppDelegate.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/ReopenService.h"
#include "app/Translations.h"
#include "tonvale/Version.h"
#include "tools/TerminationSignals.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

bool asksForVersion(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0)
            return true;
    }
    return false;
}

// For scripts/screenshot.sh only: TONVALE_SCREENSHOT names a PNG to write and
// TONVALE_SCREENSHOT_FILES the files (separated by ':') to add first. The window is
// grabbed once their intake has ended, and the application quits.
void takeScreenshotWhenAsked(tonvale::AppDelegate &delegate)
{
    const QString output = qEnvironmentVariable("TONVALE_SCREENSHOT");
    if (output.isEmpty())
        return;
    QList<QUrl> files;
    const QStringList paths
        = qEnvironmentVariable("TONVALE_SCREENSHOT_FILES").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &path : paths)
        files.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));

    QObject::connect(&delegate, &tonvale::AppDelegate::intakeFinished, &delegate, [&delegate, output] {
        // The first file selected, so that the picture shows its tracks too.
        delegate.fileListView()->selectRow(0);
        // A moment for the list to be laid out and painted with its last row.
        QTimer::singleShot(500, &delegate, [&delegate, output] {
            const bool saved = delegate.window()->grab().save(output, "PNG");
            if (!saved)
                std::fprintf(stderr, "Could not write the screenshot %s\n", qPrintable(output));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    delegate.addFiles(files);
}

} // namespace

int main(int argc, char **argv)
{
    // Answered before the application object exists, which needs a display: the
    // version can be asked for over ssh, in a package check or a script.
    if (asksForVersion(argc, argv)) {
        std::printf("tonvale %s\n", tonvale::version);
        return 0;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tonvale"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tonvale.org"));
    QCoreApplication::setApplicationName(QStringLiteral("Tonvale"));
    // Names the installed desktop entry, so the desktop shows its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tonvale.Tonvale"));
    QGuiApplication::setWindowIcon(tonvale::AppDelegate::appIcon());
    // The interface in the desktop's language where Tonvale has a translation for it.
    tonvale::Translations::install(app);

    // Before the controller creates the private snapshot folder: a signal from here on
    // ends the run through the shutdown below, which removes the folder.
    const tonvale::TerminationSignals termination;
    tonvale::AppDelegate delegate;
    auto *reopen = new tonvale::ReopenService(delegate);
    if (reopen->claim() == tonvale::ReopenService::Role::Duplicate)
        return 0;

    QGuiApplication::setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed());
    delegate.window()->show();
    delegate.applicationDidFinishLaunching();
    takeScreenshotWhenAsked(delegate);
    // A signal seen while starting up (an event handled before the loop) ends the run here.
    const int status = termination.requested() ? 0 : app.exec();
    delegate.applicationWillTerminate();
    return status;
}
