// Tests of FileManagerReveal on a private D-Bus daemon.
#include "FileManagerRevealTest.h"

#include "FakeFileManager.h"
#include "PrivateBus.h"
#include "app/FileManagerReveal.h"
#include "support/app/AppTestSupport.h"

#include <QTest>

#include <optional>

namespace tonvale {

using namespace tonvale::test;

void FileManagerRevealTest::revealsThroughTheFileManagerOrOpensTheFolder_data()
{
    QTest::addColumn<bool>("busUp");
    QTest::addColumn<bool>("fileManagerUp");
    QTest::addColumn<bool>("fileManagerFails");
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<QString>("expectedCall"); // empty: no call reaches a file manager
    QTest::addColumn<bool>("folderOpened");

    QTest::newRow("files shown selected") << true << true << false << true << QStringLiteral("ShowItems") << false;
    QTest::newRow("no files: the folder is shown")
        << true << true << false << false << QStringLiteral("ShowFolders") << false;
    QTest::newRow("no file manager on the bus") << true << false << false << true << QString() << true;
    QTest::newRow("file manager answers with an error")
        << true << true << true << true << QStringLiteral("ShowItems") << true;
    QTest::newRow("no bus at all") << false << false << false << true << QString() << true;
}

void FileManagerRevealTest::revealsThroughTheFileManagerOrOpensTheFolder()
{
    QFETCH(bool, busUp);
    QFETCH(bool, fileManagerUp);
    QFETCH(bool, fileManagerFails);
    QFETCH(bool, withFiles);
    QFETCH(QString, expectedCall);
    QFETCH(bool, folderOpened);

    PrivateBus bus;
    QVERIFY(bus.isValid());
    std::optional<FakeFileManager> fileManager;
    if (fileManagerUp) {
        fileManager.emplace(bus.service());
        QVERIFY(fileManager->isRegistered());
        if (fileManagerFails)
            fileManager->failCalls();
    }

    // Names with a space, a hash and a non-ASCII letter must reach the file manager as
    // proper file URIs, not as paths that it would cut at the '#'.
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/tmp/Extracted Audio Files"));
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/tmp/Extracted Audio Files/Trip 1.aac")),
                            QUrl::fromLocalFile(QStringLiteral("/tmp/Extracted Audio Files/Take #2 \u00e9 1.ac3"))};
    QList<QUrl> opened;
    const FileManagerReveal reveal(busUp ? bus.client() : QDBusConnection(QStringLiteral("tonvale-no-such-bus")),
                                   [&opened](const QUrl &url) {
                                       opened.append(url);
                                       return true;
                                   });
    reveal.showItems(withFiles ? files : QList<QUrl>(), folder);

    if (!expectedCall.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(fileManager->calls().size(), 1, eventWaitMs);
        const FakeFileManager::Call &call = fileManager->calls().first();
        QCOMPARE(call.method, expectedCall);
        const QStringList expectedUris = withFiles
            ? QStringList{QStringLiteral("file:///tmp/Extracted%20Audio%20Files/Trip%201.aac"),
                          QStringLiteral("file:///tmp/Extracted%20Audio%20Files/Take%20%232%20%C3%A9%201.ac3")}
            : QStringList{QStringLiteral("file:///tmp/Extracted%20Audio%20Files")};
        QCOMPARE(call.uris, expectedUris);
    }
    if (folderOpened) {
        QTRY_COMPARE_WITH_TIMEOUT(opened, QList<QUrl>{folder}, eventWaitMs);
        if (fileManager)
            QCOMPARE(fileManager->calls().size(), expectedCall.isEmpty() ? 0 : 1);
    } else {
        // A successful call must not open the folder too. Replies come back in the
        // order of the calls, so once a later call that fails has opened its folder,
        // the reply to the first has been handled.
        fileManager->failCalls();
        const QUrl later = QUrl::fromLocalFile(QStringLiteral("/tmp/Later"));
        reveal.showItems({}, later);
        QTRY_VERIFY_WITH_TIMEOUT(opened.contains(later), eventWaitMs);
        QCOMPARE(opened, QList<QUrl>{later});
        QCOMPARE(fileManager->calls().size(), 2);
    }
}

} // namespace tonvale
