// The test root: emptied or made at start, the folders the variables name created in it.
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace tonvale::test {

namespace {

// Marks a folder as a test root, so that emptying one never touches any other folder
// that a mistaken TONVALE_TEST_ROOT might name.
const QString markerName = QStringLiteral(".tonvale-test-root");
const QString ownRootPrefix = QStringLiteral("tonvale-app-tests-");

bool isInside(const QString &path, const QString &root)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(root) + QLatin1Char('/'));
}

bool processIsGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Roots named after a process that no longer runs are what a killed run left behind.
void removeRootsOfDeadRuns(const QDir &parent)
{
    const QStringList names = parent.entryList({ownRootPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool isNumber = false;
        const qint64 pid = name.mid(ownRootPrefix.size()).toLongLong(&isNumber);
        if (isNumber && pid > 0 && processIsGone(pid)
            && QFileInfo::exists(parent.filePath(name + QLatin1Char('/') + markerName)))
            QDir(parent.filePath(name)).removeRecursively();
    }
}

bool startEmpty(const QString &root, QString &error)
{
    QDir folder(root);
    if (folder.exists() && !folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!QFileInfo::exists(folder.filePath(markerName))) {
            error = QStringLiteral("%1 is not empty and is not a test root; not touching it").arg(root);
            return false;
        }
        if (!folder.removeRecursively()) {
            error = QStringLiteral("could not empty %1").arg(root);
            return false;
        }
    }
    if (!QDir().mkpath(root) || !QFile(folder.filePath(markerName)).open(QIODevice::WriteOnly)) {
        error = QStringLiteral("could not create %1").arg(root);
        return false;
    }
    return true;
}

} // namespace

TestRoot::TestRoot()
{
    const QString given = qEnvironmentVariable(rootVariable);
    if (given.isEmpty() ? makeOwnRoot() : useGivenRoot(given))
        createFolders();
}

TestRoot::~TestRoot()
{
    if (own_)
        QDir(path_).removeRecursively();
}

bool TestRoot::useGivenRoot(const QString &given)
{
    path_ = QDir::cleanPath(given);
    if (QDir::isRelativePath(path_)) {
        error_ = QStringLiteral("%1 must be an absolute path").arg(QLatin1String(rootVariable));
        return false;
    }
    // Checked before anything is removed: a variable left pointing outside would
    // quietly let the tests write into the user's folders.
    for (const Folder &folder : folders) {
        const QString value = qEnvironmentVariable(folder.variable);
        if (!isInside(value, path_)) {
            error_ = QStringLiteral("%1 (%2) is not inside %3").arg(QLatin1String(folder.variable), value, path_);
            return false;
        }
    }
    return startEmpty(path_, error_);
}

bool TestRoot::makeOwnRoot()
{
    const QDir parent(QDir::tempPath());
    removeRootsOfDeadRuns(parent);
    path_ = parent.filePath(ownRootPrefix + QString::number(::getpid()));
    // A folder with this name belongs to a dead run whose process number came round again.
    if (!startEmpty(path_, error_))
        return false;
    own_ = true;
    qputenv(rootVariable, QFile::encodeName(path_));
    for (const Folder &folder : folders)
        qputenv(folder.variable, QFile::encodeName(QDir(path_).filePath(QString::fromLatin1(folder.subfolder))));
    return true;
}

bool TestRoot::createFolders()
{
    for (const Folder &folder : folders) {
        const QString path = qEnvironmentVariable(folder.variable);
        if (!QDir().mkpath(path)) {
            error_ = QStringLiteral("could not create %1").arg(path);
            return false;
        }
    }
    // Qt and the application accept only a runtime folder that no one else can enter.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        error_ = QStringLiteral("could not make %1 private").arg(runtime);
        return false;
    }
    return true;
}

} // namespace tonvale::test
