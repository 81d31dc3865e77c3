// Names as bytes: every byte string survives the trip through QString, valid UTF-8 is
// plain text, and what people and JSON see is valid UTF-8.
#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tonvale;

// Each row is made into a QString and back. Its bytes must return unchanged, and invalid UTF-8
// must be detected. Valid UTF-8 must equal plain fromUtf8. The display form must be valid UTF-8
// and hold a replacement character exactly when the input was invalid.
TEST(FileName, EveryByteStringComesBackAsItWas)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        bool valid; // valid UTF-8: the same QString as fromUtf8
    };
    // Besides plain Latin-1 and stray or cut-off bytes, the rows cover sequences a lenient decoder
    // might accept. These are an overlong form, an encoded surrogate and a code point past the
    // Unicode range. All of them must still count as invalid.
    const Case cases[] = {
        {"ASCII", "Trip 1.aac", true},
        {"two, three and four byte sequences", "caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x8e\xb5", true},
        {"Latin-1", "caf\xe9 latin1.mkv", false},
        {"stray continuation bytes", "\x80\xbf", false},
        {"truncated sequence at the end", "ab\xe2\x98", false},
        {"overlong slash", "\xc0\xaf", false},
        {"encoded surrogate", "\xed\xa0\x80", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false},
        {"bytes that look like our own escapes", "\xed\xb3\xa9", false},
        {"every byte but NUL",
         [] {
             // NUL is left out because it cannot appear in a file name.
             QByteArray all;
             for (int b = 1; b < 256; ++b)
                 all.append(char(b));
             return all;
         }(),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = FileName::fromBytes(c.bytes);
        EXPECT_EQ(FileName::bytes(name), c.bytes);
        EXPECT_EQ(FileName::hasInvalidBytes(name), !c.valid);
        if (c.valid) {
            EXPECT_EQ(name, QString::fromUtf8(c.bytes));
        }
        const QString shown = FileName::forDisplay(name);
        // toUtf8 and bytes differ for a string holding escaped bytes, so their equality shows that
        // the display text holds none.
        EXPECT_EQ(shown.toUtf8(), FileName::bytes(shown)) << "display text is valid UTF-8";
        EXPECT_EQ(shown.contains(QChar::ReplacementCharacter), !c.valid);
    }
}

TEST(FileName, FileLocationsCarryTheBytes)
{
    // The raw byte E9 is percent-encoded along with the space, '#' and '?'. The URL thus carries
    // the exact bytes, and parsing it back gives the same name.
    const QString latin = FileName::fromBytes("/tmp/caf\xe9 #1?.mkv");
    EXPECT_EQ(FileName::fileUrl(latin), QByteArray("file:///tmp/caf%E9%20%231%3F.mkv"));
    EXPECT_EQ(FileName::fromFileUrl(FileName::fileUrl(latin)), latin);

    struct Case {
        QByteArray url;
        QString path;
    };
    // Localhost and an empty host are accepted, and the single-slash form is read as a path. A
    // trailing carriage return and a fragment are dropped. Another host, another scheme or no path
    // at all give an empty path.
    const Case cases[] = {
        {"file:///a/b%20c.mkv", QStringLiteral("/a/b c.mkv")},
        {"file://localhost/a/b.mkv\r", QStringLiteral("/a/b.mkv")},
        {"file:/a/b.mkv", QStringLiteral("/a/b.mkv")},
        {"file:///a/b.mkv#fragment", QStringLiteral("/a/b.mkv")},
        {"file://otherhost/a/b.mkv", QString()},
        {"https://example.org/b.mkv", QString()},
        {"file://", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileName::fromFileUrl(c.url), c.path) << c.url.constData();
}

// A folder whose name is Latin-1 rather than UTF-8 is created, listed, resolved through "..", used
// as a parent and removed. Each step succeeds only if FileSystem hands the system the name's raw
// bytes.
TEST(FileSystem, WorksOnNamesThatAreNotUtf8)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/') + FileName::fromBytes("d\xe9j\xe0");
    ASSERT_TRUE(FileSystem::makeDirectory(folder));
    EXPECT_TRUE(FileSystem::isDirectory(folder));
    EXPECT_EQ(FileSystem::entryNames(dir.path()), QStringList({FileName::fromBytes("d\xe9j\xe0")}));
    // Both sides are made canonical because the temporary folder's own path may itself pass
    // through a link.
    EXPECT_EQ(FileSystem::canonical(folder + QStringLiteral("/..")), FileSystem::canonical(dir.path()));
    EXPECT_EQ(FileSystem::parentOf(folder + QStringLiteral("/x")), folder);
    EXPECT_TRUE(FileSystem::removeTree(folder));
    EXPECT_FALSE(FileSystem::exists(folder));
}
