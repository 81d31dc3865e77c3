// Output folder rules: replace only when asked, parent must exist, links are never
// followed when removing, inputs inside the folder are noticed.
#include "extract/OutputFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tonvale;

namespace {

// An ASSERT inside a void helper returns only from the helper, so a failed open is reported but
// the calling test goes on.
void writeFile(const QString &path, const QByteArray &content = "data")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Each test gets a fresh temporary directory that is deleted with the fixture, and path() builds
// names inside it.
class OutputFolderTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(OutputFolderTest, CreatesAFreshFolder)
{
    // A failure that holds no value means prepare succeeded, here by creating a folder whose
    // parent already exists.
    EXPECT_FALSE(OutputFolder::prepare(path(QStringLiteral("Extracted Audio Files")), false).failure.has_value());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Extracted Audio Files"))).isDir());
}

TEST_F(OutputFolderTest, ExistingItemIsKeptUnlessReplacing)
{
    const QString folder = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
    writeFile(folder + QStringLiteral("/old.aac"));

    // Without permission to replace, an existing folder is refused and the text says "already
    // exists". Its contents are not touched.
    const auto refused = OutputFolder::prepare(folder, false).failure;
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->text().contains(QStringLiteral("already exists")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/old.aac")));

    // With permission to replace, the same folder ends up empty. The emptiness check includes
    // hidden and system entries, so leftovers of any kind would fail it.
    EXPECT_FALSE(OutputFolder::prepare(folder, true).failure.has_value());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));

    const QString file = path(QStringLiteral("plain"));
    writeFile(file);
    // A plain file at the path is replaced by a folder as well.
    EXPECT_FALSE(OutputFolder::prepare(file, true).failure.has_value());
    EXPECT_TRUE(QFileInfo(file).isDir());
}

TEST_F(OutputFolderTest, ParentMustExist)
{
    // A missing parent is a failure, not a cue to create it: the "missing" folder must still be
    // absent afterwards. An empty path and the root are refused too.
    const auto error = OutputFolder::prepare(path(QStringLiteral("missing/out")), true).failure;
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->text().contains(QStringLiteral("does not exist")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
    EXPECT_TRUE(OutputFolder::prepare(QString(), true).failure.has_value());
    EXPECT_TRUE(OutputFolder::prepare(QStringLiteral("/"), true).failure.has_value());
}

// Shows that removing never reaches through a link. A link used as the output folder is replaced
// by a real directory; links inside a removed folder are deleted as links; a dangling link becomes
// a folder. In each case the file the links point at survives.
TEST_F(OutputFolderTest, LinksAreRemovedNotFollowed)
{
    // The user's own folder, reachable through links from and in the output folder.
    const QString precious = path(QStringLiteral("precious"));
    ASSERT_TRUE(QDir().mkpath(precious));
    writeFile(precious + QStringLiteral("/keep.mkv"));

    const QString linkAsFolder = path(QStringLiteral("link-out"));
    ASSERT_TRUE(QFile::link(precious, linkAsFolder));
    EXPECT_FALSE(OutputFolder::prepare(linkAsFolder, true).failure.has_value());
    EXPECT_TRUE(QFileInfo(linkAsFolder).isDir());
    EXPECT_FALSE(QFileInfo(linkAsFolder).isSymLink());
    EXPECT_TRUE(QFile::exists(precious + QStringLiteral("/keep.mkv")));

    const QString folder = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(precious, folder + QStringLiteral("/inner-link")));
    ASSERT_TRUE(QFile::link(precious + QStringLiteral("/keep.mkv"), folder + QStringLiteral("/file-link")));
    EXPECT_FALSE(OutputFolder::remove(folder).has_value());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFile::exists(precious + QStringLiteral("/keep.mkv")));

    const QString dangling = path(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), dangling));
    EXPECT_FALSE(OutputFolder::prepare(dangling, true).failure.has_value());
    EXPECT_TRUE(QFileInfo(dangling).isDir());

    // Removing a path that never existed counts as success, not as a failure.
    EXPECT_FALSE(OutputFolder::remove(path(QStringLiteral("never-there"))).has_value());
}

// "media-other" begins with the same letters as "media" but is not inside it, so containment must
// be judged by whole path components. An input reached through a link counts as inside when its
// target is inside. A folder that is itself a link contains nothing, because replacing it removes
// only the link.
TEST_F(OutputFolderTest, FindsInputsInsideTheFolder)
{
    const QString folder = path(QStringLiteral("media"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("media-other"))));
    ASSERT_TRUE(QFile::link(folder, path(QStringLiteral("media-link"))));
    const QString inside = folder + QStringLiteral("/sub/a.mkv");
    const QString sibling = path(QStringLiteral("media-other/a.mkv"));
    writeFile(inside);
    writeFile(sibling);

    // Of the two inputs, only the one actually inside the folder is returned.
    EXPECT_EQ(OutputFolder::inputInside(folder, {sibling, inside}), inside);
    EXPECT_FALSE(OutputFolder::inputInside(folder, {sibling}).has_value());
    // Through a link to the input: removing the folder would delete its target.
    const QString linkedInput = path(QStringLiteral("linked.mkv"));
    ASSERT_TRUE(QFile::link(inside, linkedInput));
    EXPECT_EQ(OutputFolder::inputInside(folder, {linkedInput}), linkedInput);
    // A folder that is itself a link: replacing it removes only the link.
    EXPECT_FALSE(OutputFolder::inputInside(path(QStringLiteral("media-link")), {inside}).has_value());
    EXPECT_EQ(OutputFolder::inputInside(dir_.path(), {sibling}), sibling);
}

// Replacing renames the old folder to a hidden name beside it, starting ".out.replaced-", and
// leaves a new empty folder. putBack refuses while anything occupies the place. Once the new
// folder is removed, putBack restores the old contents byte for byte, keeps the read-only
// permission and leaves no set-aside copy behind.
TEST_F(OutputFolderTest, ReplacingSetsTheOldItemAsideAndPuttingBackRestoresIt)
{
    const QString folder = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
    writeFile(folder + QStringLiteral("/old.aac"), "old bytes");
    writeFile(folder + QStringLiteral("/inner/deep.ac3"), "deep bytes");
    // The read-only file checks that the owner's permission flags survive the set-aside and
    // put-back round trip.
    ASSERT_TRUE(QFile::setPermissions(folder + QStringLiteral("/old.aac"), QFile::ReadOwner));

    const OutputFolder::Preparation prepared = OutputFolder::prepare(folder, true);
    ASSERT_FALSE(prepared.failure.has_value());
    // A hidden name beside the folder that says what it is; the new folder is empty.
    EXPECT_EQ(QFileInfo(prepared.setAside).path(), QFileInfo(folder).path());
    EXPECT_TRUE(QFileInfo(prepared.setAside).fileName().startsWith(QStringLiteral(".out.replaced-")));
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    EXPECT_TRUE(QFile::exists(prepared.setAside + QStringLiteral("/inner/deep.ac3")));

    // Nothing may be at the place when putting back: the new folder would be lost.
    EXPECT_TRUE(OutputFolder::putBack(prepared.setAside, folder).has_value());
    EXPECT_TRUE(QFile::exists(prepared.setAside + QStringLiteral("/old.aac")));

    ASSERT_FALSE(OutputFolder::remove(folder).has_value());
    EXPECT_FALSE(OutputFolder::putBack(prepared.setAside, folder).has_value());
    EXPECT_FALSE(QFileInfo::exists(prepared.setAside));
    QFile old(folder + QStringLiteral("/old.aac"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old bytes"));
    // The 0x7000 mask keeps only the owner's read, write and execute flags of QFile::Permissions.
    EXPECT_EQ(QFile::permissions(old.fileName()).toInt() & 0x7000, int(QFile::ReadOwner));
    QFile deep(folder + QStringLiteral("/inner/deep.ac3"));
    ASSERT_TRUE(deep.open(QIODevice::ReadOnly));
    EXPECT_EQ(deep.readAll(), QByteArray("deep bytes"));
}

// makeFoldersFor creates the folders between the run's folder and an output, reuses ones that
// already exist, and does nothing for outputs directly in the run's folder or outside it. A file
// or a link in the way is reported as CouldNotCreate, naming the blocking path.
TEST_F(OutputFolderTest, MakesTheFoldersAnOutputNeedsAndRemovesThoseLeftEmpty)
{
    const QString run = path(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(run));
    const QString precious = path(QStringLiteral("precious"));
    ASSERT_TRUE(QDir().mkpath(precious));

    // The result is an optional failure; an empty one means the folders were made.
    EXPECT_FALSE(OutputFolder::makeFoldersFor(run, run + QStringLiteral("/Season 1/Disc 2/Ep 1 1.aac")));
    EXPECT_TRUE(QFileInfo(run + QStringLiteral("/Season 1/Disc 2")).isDir());
    // Already there: used, as by a job beside it.
    EXPECT_FALSE(OutputFolder::makeFoldersFor(run, run + QStringLiteral("/Season 1/Ep 2 1.aac")));
    // Directly inside, or outside the run's folder: nothing to make.
    EXPECT_FALSE(OutputFolder::makeFoldersFor(run, run + QStringLiteral("/Top 1.aac")));
    EXPECT_FALSE(OutputFolder::makeFoldersFor(run, path(QStringLiteral("elsewhere/x 1.aac"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("elsewhere"))));

    // A file or a link where a folder should be is a failure; the link is not followed.
    writeFile(run + QStringLiteral("/Taken"));
    const auto file = OutputFolder::makeFoldersFor(run, run + QStringLiteral("/Taken/Ep 1 1.aac"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->kind, ExtractionFailure::Kind::CouldNotCreate);
    EXPECT_EQ(file->subject, run + QStringLiteral("/Taken"));
    ASSERT_TRUE(QFile::link(precious, run + QStringLiteral("/Linked")));
    EXPECT_TRUE(OutputFolder::makeFoldersFor(run, run + QStringLiteral("/Linked/Inner/Ep 1 1.aac")).has_value());
    // The link was not followed, so the folder it points to gained no "Inner".
    EXPECT_FALSE(QFileInfo::exists(precious + QStringLiteral("/Inner")));

    // Empty folders go, deepest first; a folder with a file stays, and so does
    // whatever a link leads to.
    writeFile(run + QStringLiteral("/Season 1/Ep 2 1.aac"));
    ASSERT_TRUE(QDir().mkpath(run + QStringLiteral("/Empty/Deeper")));
    ASSERT_TRUE(QDir().mkpath(precious + QStringLiteral("/empty")));
    // After this call, "Empty/Deeper", "Empty" and "Season 1/Disc 2" are gone. "Season 1" stays
    // because it holds a file, "Taken" is a file, and "Linked" stays as a link. The empty folder
    // behind the link is not touched.
    OutputFolder::removeEmptyFolders(run);
    // The listing includes QDir::System so the link shows up among the entries, sorted by name.
    EXPECT_EQ(QDir(run).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
              QStringList({QStringLiteral("Linked"), QStringLiteral("Season 1"), QStringLiteral("Taken")}));
    EXPECT_EQ(QDir(run + QStringLiteral("/Season 1")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Ep 2 1.aac")});
    EXPECT_TRUE(QFileInfo(precious + QStringLiteral("/empty")).isDir());
}
