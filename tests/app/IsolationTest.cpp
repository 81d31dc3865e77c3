// Tests of the isolation that TestRoot sets up for this run.
#include "IsolationTest.h"

#include "TestRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>

namespace tonvale {

using test::TestRoot;

namespace {

QString testRoot()
{
    // The path is cleaned, so a trailing slash or doubled separators in the variable do not break
    // the prefix test below.
    return QDir::cleanPath(qEnvironmentVariable(TestRoot::rootVariable));
}

bool isInsideTestRoot(const QString &path)
{
    // An empty root matches nothing. The root plus a slash must prefix the path, so with root
    // /t/r, /t/r/home passes while /t/rx and /t/r itself do not.
    return !testRoot().isEmpty() && QDir::cleanPath(path).startsWith(testRoot() + QLatin1Char('/'));
}

} // namespace

void IsolationTest::writableLocationsAreInsideTheTestRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("home") << QDir::homePath();
    QTest::newRow("temporary folder") << QDir::tempPath();
    // The temporary folder is made and removed at once; only its path, built in the temporary
    // location, is checked.
    QTest::newRow("scratch folder") << QTemporaryDir().path();
    QTest::newRow("settings") << QSettings().fileName();
    // Qt's own file dialogs keep their history here.
    QTest::newRow("file-dialog history") << QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    QTest::newRow("runtime folder") << QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QTest::newRow("configuration") << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QTest::newRow("data") << QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QTest::newRow("cache") << QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

void IsolationTest::writableLocationsAreInsideTheTestRoot()
{
    QFETCH(QString, path);
    QVERIFY2(isInsideTestRoot(path), qPrintable(QStringLiteral("%1 is outside %2").arg(path, testRoot())));
}

void IsolationTest::startedProgramsGetTheTestRootToo()
{
    // The application that the snapshot test starts reads its settings from the
    // folders its environment names; Qt's test mode alone would not reach it.
    QString script;
    for (const TestRoot::Folder &folder : TestRoot::folders)
        script += QStringLiteral("echo \"$%1\"\n").arg(QLatin1String(folder.variable));
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(shell.waitForFinished(60000));
    const QStringList seen
        = QString::fromLocal8Bit(shell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(seen.size(), qsizetype(std::size(TestRoot::folders)));
    for (const QString &path : seen)
        QVERIFY2(isInsideTestRoot(path), qPrintable(path));

    // The runtime folder must grant nothing to group or others; any such bit fails the check.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
        | QFile::ExeOther;
    QVERIFY(!(QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).permissions() & others));
}

} // namespace tonvale
