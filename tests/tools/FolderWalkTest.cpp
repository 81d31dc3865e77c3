// The folder walk on a real tree: natural order, hidden entries, a link loop, an
// unreadable folder, names that are not UTF-8, and the expansion's one-take rule.
#include "tools/FolderWalk.h"
#include "support/WithoutReadOverride.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tonvale;

namespace {

// An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
// failure here.
void makeFile(const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The root and the slash after it are cut off, so "/t/Show/Season 2/Ep 1.mkv" under "/t/Show"
// becomes "Season 2/Ep 1.mkv". Every path is assumed to start with root followed by a slash.
QStringList relativePaths(const QList<FolderWalk::Input> &inputs, const QString &root)
{
    QStringList out;
    for (const FolderWalk::Input &input : inputs)
        out.append(input.path.mid(root.size() + 1));
    return out;
}

} // namespace

// Case is ignored ("a" before "B"), and digit runs compare by value ("Ep 2" before "Ep 10", "07"
// before "8"). A name comes before a longer name it starts ("Ep" before "Ep 1"). Equal values with
// more leading zeros come first ("Ep 007" before "Ep 7"). The last row's numbers are too large for
// 64 bits and still compare by value.
TEST(FolderWalk, NaturalOrderIgnoresCaseAndCountsNumbers)
{
    struct Case {
        const char *left;
        const char *right;
    };
    // Each left comes strictly before its right.
    const Case cases[] = {
        {"Ep 2", "Ep 10"},
        {"ep 9.mkv", "Ep 10.mkv"},
        {"a", "B"},
        {"Season 1", "season 2"},
        {"Ep 2", "Ep 2 b"},
        {"x9", "x10"},
        {"file", "file1"},
        {"07", "8"},
        {"Ep 007", "Ep 7"},
        {"Ep", "Ep 1"},
        {"Track A", "track b"},
        {"99999999999999999999", "100000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.left) + " < " + c.right);
        const QString left = QString::fromUtf8(c.left);
        const QString right = QString::fromUtf8(c.right);
        EXPECT_TRUE(FolderWalk::naturalLess(left, right));
        // Checking the reverse as well shows the order is strict, not merely a less-or-equal.
        EXPECT_FALSE(FolderWalk::naturalLess(right, left));
    }
    // Equal names are not less than each other.
    EXPECT_FALSE(FolderWalk::naturalLess(QStringLiteral("same"), QStringLiteral("same")));
}

TEST(FolderWalk, TakesFilesDepthFirstInNaturalOrderAndSkipsWhatItShould)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString show = scratch.filePath(QStringLiteral("Show"));
    // The tree mixes case and numbers in names, places a file next to folders, and puts hidden
    // entries both at the top and inside a subfolder.
    for (const char *name : {"Season 10/Ep 1.mkv", "Season 2/Ep 10.mkv", "Season 2/ep 2.mkv", "Season 2/Ep 1.mkv",
                             "notes.txt", "Extras.mkv", ".hidden.mkv", ".cache/inside.mkv", "Season 2/.part.mkv"})
        makeFile(show + QLatin1Char('/') + QString::fromUtf8(name));
    // A loop back to the top and a link to a file elsewhere.
    ASSERT_EQ(::symlink("..", FileName::bytes(show + QStringLiteral("/Season 2/Back")).constData()), 0);
    makeFile(scratch.filePath(QStringLiteral("elsewhere.mkv")));
    ASSERT_EQ(::symlink("../elsewhere.mkv", FileName::bytes(show + QStringLiteral("/Linked.mkv")).constData()), 0);
    // A FIFO is neither a plain file nor a folder, and the expected list shows it is not taken.
    ASSERT_EQ(::mkfifo(FileName::bytes(show + QStringLiteral("/pipe")).constData(), 0600), 0);

    const FolderWalk::Walk walked = FolderWalk::walk(show);

    // Left out are every hidden entry, hidden folders with their contents, the FIFO, and the link
    // "Back", which would lead into Show again. Linked.mkv is listed under its own path though its
    // target is outside, and notes.txt shows no extension filter. Files and folders follow one
    // natural order by name.
    EXPECT_EQ(relativePaths(walked.files, show),
              (QStringList{QStringLiteral("Extras.mkv"), QStringLiteral("Linked.mkv"), QStringLiteral("notes.txt"),
                           QStringLiteral("Season 2/Ep 1.mkv"), QStringLiteral("Season 2/ep 2.mkv"),
                           QStringLiteral("Season 2/Ep 10.mkv"), QStringLiteral("Season 10/Ep 1.mkv")}));
    const QStringList folders = [&] {
        QStringList out;
        for (const FolderWalk::Input &file : walked.files)
            out.append(file.relativeFolder);
        return out;
    }();
    // Top-level files have an empty folder. Deeper files carry the subfolder's path relative to
    // the walked folder.
    EXPECT_EQ(folders,
              (QStringList{QString(), QString(), QString(), QStringLiteral("Season 2"), QStringLiteral("Season 2"),
                           QStringLiteral("Season 2"), QStringLiteral("Season 10")}));
    EXPECT_TRUE(walked.unreadable.isEmpty());
}

// B is given mode 0 so it cannot be read. The walk must skip it, still take A and C, and name B
// with EACCES.
TEST(FolderWalk, NamesAnUnreadableFolderAndGoesOn)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString top = scratch.path();
    makeFile(top + QStringLiteral("/A/one.mkv"));
    makeFile(top + QStringLiteral("/B/locked.mkv"));
    makeFile(top + QStringLiteral("/C/two.mkv"));
    const QString locked = top + QStringLiteral("/B");
    ASSERT_EQ(::chmod(FileName::bytes(locked).constData(), 0), 0);

    // The capabilities are dropped only around the walk, so the test also holds as root. The mode
    // is restored right after and before the ASSERT further down. Otherwise an early return would
    // leave B unreadable for the temporary folder's removal.
    FolderWalk::Walk walked;
    {
        const test::WithoutReadOverride plainUser;
        walked = FolderWalk::walk(top);
    }
    ::chmod(FileName::bytes(locked).constData(), 0700);

    EXPECT_EQ(relativePaths(walked.files, top),
              (QStringList{QStringLiteral("A/one.mkv"), QStringLiteral("C/two.mkv")}));
    ASSERT_EQ(walked.unreadable.size(), 1);
    EXPECT_EQ(walked.unreadable.front().path, locked);
    EXPECT_EQ(walked.unreadable.front().error, EACCES);
}

TEST(FolderWalk, KeepsTheBytesOfNamesThatAreNotUtf8)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString name = FileName::fromBytes(QByteArray("caf\xe9 1.mkv"));
    const QByteArray path = FileName::bytes(scratch.path() + QLatin1Char('/') + name);
    // fopen on the raw bytes makes the name on disk exactly those bytes, independent of how Qt
    // would encode it.
    FILE *file = std::fopen(path.constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    const FolderWalk::Walk walked = FolderWalk::walk(scratch.path());

    ASSERT_EQ(walked.files.size(), 1);
    // The walk's path must carry the same bytes back, and FileSystem must still find the file
    // under them.
    EXPECT_EQ(FileName::bytes(walked.files.front().path), path);
    EXPECT_TRUE(FileSystem::exists(walked.files.front().path));
}

TEST(FolderWalk, ExpansionTakesEachFileOnceAndKeepsNamedFilesAsGiven)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString show = scratch.filePath(QStringLiteral("Show"));
    makeFile(show + QStringLiteral("/Ep 1.mkv"));
    makeFile(show + QStringLiteral("/Sub/Ep 2.mkv"));
    makeFile(scratch.filePath(QStringLiteral("Solo.mkv")));
    const QString named = show + QStringLiteral("/Sub/Ep 2.mkv");
    const QString solo = scratch.filePath(QStringLiteral("Solo.mkv"));

    // The folder twice (once through another spelling), a file named before the walk
    // finds it, and one file named twice by hand.
    const FolderWalk::Expansion expanded = FolderWalk::expand(
        {named, show, show + QStringLiteral("/./"), show + QStringLiteral("/Sub"), solo, solo});

    QStringList paths;
    QStringList under;
    for (const FolderWalk::Input &input : expanded.inputs) {
        paths.append(input.path);
        under.append(input.foundUnder.value_or(QStringLiteral("-")));
    }
    // Arguments 2 and 3 add nothing because every file under them was already taken. The walk of
    // argument 1 skips Sub/Ep 2, which was named first. Solo is kept twice because it was named by
    // hand both times.
    EXPECT_EQ(paths, (QStringList{named, show + QStringLiteral("/Ep 1.mkv"), solo, solo}));
    // foundUnder holds the folder argument as given for a walked file and is empty for a named
    // one.
    EXPECT_EQ(under, (QStringList{QStringLiteral("-"), show, QStringLiteral("-"), QStringLiteral("-")}));
    // Each input knows the argument it came from.
    QList<qsizetype> arguments;
    for (const FolderWalk::Input &input : expanded.inputs)
        arguments.append(input.argument);
    // Each input keeps the index of its argument, so the indexes skip 2 and 3, which produced
    // nothing.
    EXPECT_EQ(arguments, (QList<qsizetype>{0, 1, 4, 5}));
    EXPECT_TRUE(expanded.unreadable.isEmpty());

    // A file the walk found first is not taken again when it is named afterwards.
    const FolderWalk::Expansion later = FolderWalk::expand({show, named});
    ASSERT_EQ(later.inputs.size(), 2);
    EXPECT_TRUE(later.inputs.at(1).wasFound());
    EXPECT_EQ(later.inputs.at(1).relativeFolder, QStringLiteral("Sub"));
}

// Show/Audio is left out because "out", a link to it, resolves to the same folder. Season 1/Audio
// is a different folder with the same name and is kept. "/./none" does not exist and leaves
// nothing out.
TEST(FolderWalk, LeavesOutTheFoldersItIsToldTo)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString show = scratch.filePath(QStringLiteral("Show"));
    makeFile(show + QStringLiteral("/Ep 1.mkv"));
    makeFile(show + QStringLiteral("/Audio/Ep 1 1.aac"));
    makeFile(show + QStringLiteral("/Season 1/Ep 2.mkv"));
    makeFile(show + QStringLiteral("/Season 1/Audio/Ep 2 1.aac"));

    // Named through a link and a dot: the folder is known by what it is.
    ASSERT_EQ(::symlink("Show/Audio", FileName::bytes(scratch.filePath(QStringLiteral("out"))).constData()), 0);
    const FolderWalk::Expansion expanded = FolderWalk::expand(
        {show}, nullptr, {scratch.filePath(QStringLiteral("out")), show + QStringLiteral("/./none")});
    // Inside Season 1, the Audio folder's file comes before Ep 2.mkv because "Audio" sorts before
    // "Ep 2.mkv". Files and folders are ordered together by name.
    EXPECT_EQ(relativePaths(expanded.inputs, show),
              (QStringList{QStringLiteral("Ep 1.mkv"), QStringLiteral("Season 1/Audio/Ep 2 1.aac"),
                           QStringLiteral("Season 1/Ep 2.mkv")}));
}
