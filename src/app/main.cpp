// Tonvale's desktop entry point: the application object, the controller and the loop.
#include "app/AppDelegate.h"
#include "app/ReopenService.h"
#include "app/TerminationSignals.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tonvale"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tonvale.org"));
    QCoreApplication::setApplicationName(QStringLiteral("Tonvale"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tonvale"));

    tonvale::AppDelegate delegate;
    auto *reopen = new tonvale::ReopenService(delegate);
    if (reopen->claim() == tonvale::ReopenService::Role::Duplicate)
        return 0;

    const tonvale::TerminationSignals termination;
    QGuiApplication::setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed());
    delegate.window()->show();
    delegate.applicationDidFinishLaunching();
    const int status = app.exec();
    delegate.applicationWillTerminate();
    return status;
}
