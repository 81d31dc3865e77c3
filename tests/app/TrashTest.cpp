// Tests of Trash with real folders in the test's own root.
#include "TrashTest.h"

#include "app/Trash.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace tonvale {

namespace {

QString trash()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
}

// Read through the name's exact bytes: QFile would misspell one that is not UTF-8.
QByteArray informationOf(const QString &trashFolder, const QString &entry)
{
    std::ifstream info(
        FileName::bytes(trashFolder + QStringLiteral("/info/") + entry + QStringLiteral(".trashinfo")).toStdString());
    const std::string text{std::istreambuf_iterator<char>(info), {}};
    return QByteArray::fromStdString(text);
}

bool makeFolderWithFile(const QString &folder)
{
    return FileSystem::makeDirectory(folder) && QFile(folder + QStringLiteral("/a.txt")).open(QIODevice::WriteOnly);
}

} // namespace

void TrashTest::itemsOfOneNameAreKeptApartAndRecordWhereTheyWere()
{
    QTemporaryDir scratch;
    // Qt cannot remove a name that is not UTF-8, so neither can the test root's cleaner.
    const auto cleanUp = qScopeGuard([] { FileSystem::removeTree(trash()); });
    FileSystem::removeTree(trash());
    // A name that is not UTF-8 keeps its bytes, in the Trash and in the recorded path.
    const QString folder = scratch.path() + QLatin1Char('/') + FileName::fromBytes("Caf\xe9 100%");
    for (const char *hidden : {"/.x.replaced-1", "/.x.replaced-2"}) {
        const QString setAside = scratch.path() + QLatin1String(hidden);
        QVERIFY(makeFolderWithFile(setAside));
        QVERIFY(Trash::put(setAside, folder));
        QVERIFY(!FileSystem::linkStatus(setAside).entry);
    }
    const QString name = folder.section(QLatin1Char('/'), -1);
    const QString second = name + QStringLiteral(" 2");
    QCOMPARE(FileSystem::entryNames(trash() + QStringLiteral("/files")), (QStringList{name, second}));
    QVERIFY(FileSystem::exists(trash() + QStringLiteral("/files/") + second + QStringLiteral("/a.txt")));
    for (const QString &entry : {name, second}) {
        const QList<QByteArray> lines = informationOf(trash(), entry).split('\n');
        QCOMPARE(lines.value(0), QByteArray("[Trash Info]"));
        QCOMPARE(lines.value(1), "Path=" + FileName::bytes(folder).toPercentEncoding("/"));
        QVERIFY(lines.value(1).endsWith("/Caf%E9%20100%25"));
        QVERIFY(lines.value(2).startsWith("DeletionDate="));
    }
}

void TrashTest::withoutATrashTheItemStays()
{
    QTemporaryDir scratch;
    const QString item = scratch.filePath(QStringLiteral(".x.replaced-1"));
    QVERIFY(makeFolderWithFile(item));
    QFile plain(scratch.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    const auto restore = qScopeGuard([data] { qputenv("XDG_DATA_HOME", data); });
    qputenv("XDG_DATA_HOME", QFile::encodeName(plain.fileName() + QStringLiteral("/data")));

    QCOMPARE(Trash::put(item, scratch.filePath(QStringLiteral("x"))), std::nullopt);
    QVERIFY(FileSystem::exists(item + QStringLiteral("/a.txt")));
}

void TrashTest::anotherFileSystemHasATrashOfItsOwn()
{
    // Shared memory is a file system of its own on Linux; the item goes to the Trash
    // at its top, recorded relative to it, never across to the home Trash.
    struct stat shm {
    }, data{};
    if (::stat("/dev/shm", &shm) != 0
        || ::stat(QFile::encodeName(qEnvironmentVariable("XDG_DATA_HOME")).constData(), &data) != 0
        || shm.st_dev == data.st_dev || ::access("/dev/shm", W_OK) != 0)
        QSKIP("needs a writable /dev/shm on a file system of its own");
    const QString own = QStringLiteral("/dev/shm/.Trash-%1").arg(::getuid());
    const bool existed = FileSystem::linkStatus(own).entry.has_value();
    QTemporaryDir scratch(QStringLiteral("/dev/shm/tonvale-trash-XXXXXX"));
    QVERIFY(scratch.isValid());
    const QString item = scratch.filePath(QStringLiteral(".hidden"));
    QVERIFY(makeFolderWithFile(item));
    const QString original = scratch.filePath(QStringLiteral("Kept"));

    const std::optional<QString> moved = Trash::put(item, original);
    const auto cleanUp = qScopeGuard([&] {
        if (!existed)
            FileSystem::removeTree(own);
        else if (moved) {
            FileSystem::removeTree(*moved);
            FileSystem::removeEntry(FileSystem::parentOf(*moved) + QStringLiteral("/../info/")
                                    + moved->section(QLatin1Char('/'), -1) + QStringLiteral(".trashinfo"));
        }
    });
    QVERIFY(moved);
    QVERIFY(moved->startsWith(own + QStringLiteral("/files/Kept")));
    QVERIFY(FileSystem::exists(*moved + QStringLiteral("/a.txt")));
    QVERIFY(informationOf(own, moved->section(QLatin1Char('/'), -1))
                .contains(QByteArray("\nPath=") + original.mid(int(qstrlen("/dev/shm/"))).toUtf8() + "\n"));
}

} // namespace tonvale
