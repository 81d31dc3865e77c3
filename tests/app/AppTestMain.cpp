// Runs the desktop application's Qt Test classes in one QApplication.
#include "AppDelegateTest.h"
#include "FileManagerRevealTest.h"
#include "SaveFlowTest.h"
#include "SnapshotTest.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TonvaleTests"));
    QCoreApplication::setApplicationName(QStringLiteral("app_tests"));
    // Settings go to a test location, never the user's own.
    QStandardPaths::setTestModeEnabled(true);

    int status = 0;
    {
        tonvale::SnapshotTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        tonvale::AppDelegateTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        tonvale::FileManagerRevealTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        tonvale::SaveFlowTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}
