// Runs the desktop application's Qt Test classes in one QApplication. A class name as
// the first argument runs that class alone (the rest goes to Qt Test, as usual), so
// CTest can give each class an entry and a time limit of its own; no name runs them all.
#include "AppDelegateTest.h"
#include "DialogsTest.h"
#include "FileManagerRevealTest.h"
#include "FolderIntakeTest.h"
#include "InterfaceLanguageTest.h"
#include "IsolationTest.h"
#include "KeyboardTest.h"
#include "LaunchTest.h"
#include "LayoutTest.h"
#include "ReportTextTest.h"
#include "RunViewTest.h"
#include "SaveFlowTest.h"
#include "SettingsTest.h"
#include "SnapshotTest.h"
#include "TerminationSignalsTest.h"
#include "TestRoot.h"
#include "TrackChoiceTest.h"
#include "TrashTest.h"
#include "WindowTest.h"
#include "app/Translations.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct TestClass {
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};

template <typename T>
TestClass testClass(const char *name)
{
    return {name, [] { return std::make_unique<T>(); }};
}

} // namespace

int main(int argc, char **argv)
{
    // First of all: nothing may be written before HOME and the rest point into the root.
    const tonvale::test::TestRoot root;
    if (!root.error().isEmpty()) {
        std::fprintf(stderr, "app_tests: %s\n", qPrintable(root.error()));
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TonvaleTests"));
    QCoreApplication::setApplicationName(QStringLiteral("app_tests"));
    // Settings go to a test location, never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // As the application does: the language of the locale the entry runs under.
    tonvale::Translations::install(app);

    const std::vector<TestClass> classes{
        testClass<tonvale::IsolationTest>("IsolationTest"),
        testClass<tonvale::SnapshotTest>("SnapshotTest"),
        testClass<tonvale::TerminationSignalsTest>("TerminationSignalsTest"),
        testClass<tonvale::ReportTextTest>("ReportTextTest"),
        testClass<tonvale::SettingsTest>("SettingsTest"),
        testClass<tonvale::TrashTest>("TrashTest"),
        testClass<tonvale::AppDelegateTest>("AppDelegateTest"),
        testClass<tonvale::FolderIntakeTest>("FolderIntakeTest"),
        testClass<tonvale::FileManagerRevealTest>("FileManagerRevealTest"),
        testClass<tonvale::SaveFlowTest>("SaveFlowTest"),
        testClass<tonvale::RunViewTest>("RunViewTest"),
        testClass<tonvale::TrackChoiceTest>("TrackChoiceTest"),
        testClass<tonvale::LaunchTest>("LaunchTest"),
        testClass<tonvale::KeyboardTest>("KeyboardTest"),
        testClass<tonvale::DialogsTest>("DialogsTest"),
        testClass<tonvale::LayoutTest>("LayoutTest"),
        testClass<tonvale::WindowTest>("WindowTest"),
        testClass<tonvale::InterfaceLanguageTest>("InterfaceLanguageTest"),
    };

    // Qt Test sees the program name followed by whatever came after the class name.
    std::vector<char *> arguments(argv, argv + argc);
    const TestClass *chosen = nullptr;
    if (argc > 1 && argv[1][0] != '-') {
        for (const TestClass &candidate : classes)
            if (qstrcmp(candidate.name, argv[1]) == 0)
                chosen = &candidate;
        if (!chosen) {
            std::fprintf(stderr, "app_tests: no test class named %s; the classes are:\n", argv[1]);
            for (const TestClass &candidate : classes)
                std::fprintf(stderr, "  %s\n", candidate.name);
            return 2;
        }
        arguments.erase(arguments.begin() + 1);
    }

    int status = 0;
    for (const TestClass &testClass : classes) {
        if (chosen && chosen != &testClass)
            continue;
        const std::unique_ptr<QObject> test = testClass.make();
        status |= QTest::qExec(test.get(), int(arguments.size()), arguments.data());
    }
    return status;
}
