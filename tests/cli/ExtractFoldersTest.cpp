// tonvale-cli with -r and --keep-tree over a generated tree: the walk's order and what
// it leaves out, the files without audio counted per folder, an unreadable folder,
// output names with and without the tree, stdout in job order, and exit statuses.
#include "CliProcess.h"
#include "ExtractTestSupport.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tonvale::test;
namespace FileName = tonvale::FileName;
using tonvale::FileSystem::entryNames;

namespace {

// Runs `tonvale-cli VERB arguments` in `folder`, obeying permission bits as a user
// would (the tests may run as root, who reads every folder).
CliRun runCli(const QString &verb, const QStringList &arguments, const QString &folder)
{
    QStringList command = obeyingPermissions() + QStringList{QStringLiteral(TONVALE_TEST_CLI), verb} + arguments;
    QProcess process;
    process.setProgram(command.takeFirst());
    process.setArguments(command);
    process.setWorkingDirectory(folder);
    process.start();
    EXPECT_TRUE(process.waitForStarted());
    return finishCli(process);
}

// Every file and folder below `folder`, as relative paths in name order.
QStringList treeOf(const QString &folder, const QString &below = {})
{
    QStringList paths;
    const QString here = below.isEmpty() ? folder : folder + QLatin1Char('/') + below;
    for (const QString &name : entryNames(here)) {
        const QString relative = below.isEmpty() ? name : below + QLatin1Char('/') + name;
        paths.append(relative);
        const auto found = tonvale::FileSystem::linkStatus(folder + QLatin1Char('/') + relative);
        if (found.entry && found.entry->kind == tonvale::FileSystem::Entry::Kind::Directory)
            paths.append(treeOf(folder, relative));
    }
    return paths;
}

class ExtractFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // A series as it comes: seasons whose names need natural order, a file at the
        // top, things beside the media (a text, subtitles, a video without sound),
        // hidden entries, and a link that leads back up.
        for (const char *name :
             {"Show/Ep 1.mkv", "Show/Season 2/Ep 1.mkv", "Show/Season 2/ep 2.mkv", "Show/Season 2/Ep 10.mkv",
              "Show/Season 10/Ep 1.mkv", "Show/Season 2/.part.mkv", "Show/.extras/Bonus.mkv", "Solo/Ep 1.mkv"})
            media(QString::fromUtf8(name));
        write(QStringLiteral("Show/notes.txt"), "cast and crew\n");
        write(QStringLiteral("Show/Season 2/Ep 1.srt"), "1\n00:00:00,000 --> 00:00:01,000\nHello\n\n");
        ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("silent.mkv")), path(QStringLiteral("Show/Trailer.mkv"))));
        ASSERT_EQ(::symlink("..", FileName::bytes(path(QStringLiteral("Show/Season 2/Back"))).constData()), 0);
    }

    QString path(const QString &relative) const { return dir_.filePath(relative); }
    QString out() const { return path(QStringLiteral("out")); }
    QStringList written(std::initializer_list<const char *> names) const
    {
        QStringList paths;
        for (const char *name : names)
            paths.append(out() + QLatin1Char('/') + QString::fromUtf8(name));
        return paths;
    }

    void media(const QString &relative) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).path()));
        ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("mp3.mkv")), path(relative)));
    }
    void write(const QString &relative, const QByteArray &bytes) const
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A folder no one but its owner's capabilities could read, until the guard goes.
    [[nodiscard]] auto locked(const QString &relative) const
    {
        media(relative + QStringLiteral("/Ep 99.mkv"));
        const QByteArray folder = FileName::bytes(path(relative));
        EXPECT_EQ(::chmod(folder.constData(), 0), 0);
        return qScopeGuard([folder] { ::chmod(folder.constData(), 0700); });
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(ExtractFolders, WalksDepthFirstInNaturalOrderAndCountsFilesWithoutAudio)
{
    const auto unlock = locked(QStringLiteral("Show/Locked"));

    const CliRun run = runCli(QStringLiteral("extract"),
                              {QStringLiteral("-r"), QStringLiteral("-o"), out(), QStringLiteral("Show")}, dir_.path());

    // The unreadable folder is named and makes the status 1; the walk went on past it.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(run.out, written({"Ep 1 1.mp3", "Ep 1 (2) 1.mp3", "ep 2 1.mp3", "Ep 10 1.mp3", "Ep 1 (3) 1.mp3"}));
    EXPECT_EQ(treeOf(out()),
              QStringList({QStringLiteral("Ep 1 (2) 1.mp3"), QStringLiteral("Ep 1 (3) 1.mp3"),
                           QStringLiteral("Ep 1 1.mp3"), QStringLiteral("Ep 10 1.mp3"), QStringLiteral("ep 2 1.mp3")}));
    EXPECT_TRUE(run.err.contains(QStringLiteral(
        "tonvale-cli extract: could not read Show/Locked: Permission denied; the files in it were not taken\n")))
        << run.err.toStdString();
    // The text, the subtitles and the silent video: one line, not a refusal each.
    EXPECT_TRUE(run.err.contains(QStringLiteral("tonvale-cli extract: skipped 3 files without audio in Show\n")))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("refused"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("notes.txt"))) << run.err.toStdString();
}

TEST_F(ExtractFolders, ExitStatuses)
{
    write(QStringLiteral("readme.txt"), "not media\n");
    const struct {
        const char *what;
        QStringList arguments;
        int status;
    } cases[] = {
        {"files without audio in a folder leave the status alone", {QStringLiteral("-r"), QStringLiteral("Show")}, 0},
        {"a text named directly is refused as before",
         {QStringLiteral("-r"), QStringLiteral("Show"), QStringLiteral("readme.txt")},
         1},
        {"a folder without -r is refused as before", {QStringLiteral("Show/Season 10")}, 1},
        {"--keep-tree without -r is a usage error", {QStringLiteral("--keep-tree"), QStringLiteral("Show")}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = path(QStringLiteral("out-%1").arg(c.status));
        const CliRun run = runCli(QStringLiteral("extract"), QStringList{QStringLiteral("-o"), folder} + c.arguments,
                                  dir_.path());
        EXPECT_EQ(run.exitCode, c.status) << run.err.toStdString();
        tonvale::FileSystem::removeTree(folder);
    }
    const CliRun usage = runCli(QStringLiteral("extract"),
                                {QStringLiteral("--keep-tree"), QStringLiteral("-o"), out(), QStringLiteral("Show")},
                                dir_.path());
    EXPECT_TRUE(usage.err.contains(QStringLiteral("--keep-tree needs -r (--recursive)"))) << usage.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out()));
    const CliRun folder = runCli(QStringLiteral("extract"), {QStringLiteral("-o"), out(), QStringLiteral("Show")},
                                 dir_.path());
    EXPECT_TRUE(folder.err.contains(QStringLiteral("refused Show: "))) << folder.err.toStdString();
}

TEST_F(ExtractFolders, KeepTreeNamesCollisionsAndJobOrder)
{
    // A file named before the folder that holds it is taken once, at the top where
    // named files go; the folder given twice is walked once; the other named file
    // collides with the top of the tree.
    const CliRun run = runCli(QStringLiteral("extract"),
                              {QStringLiteral("-r"), QStringLiteral("--keep-tree"), QStringLiteral("--jobs"),
                               QStringLiteral("3"), QStringLiteral("-o"), out(),
                               QStringLiteral("Show/Season 2/ep 2.mkv"), QStringLiteral("Show"),
                               QStringLiteral("Solo/Ep 1.mkv"), QStringLiteral("Show/")},
                              dir_.path());

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // In job order, which is the walk's, whatever finished first.
    EXPECT_EQ(run.out,
              written({"ep 2 1.mp3", "Ep 1 1.mp3", "Season 2/Ep 1 1.mp3", "Season 2/Ep 10 1.mp3",
                       "Season 10/Ep 1 1.mp3", "Ep 1 (2) 1.mp3"}));
    EXPECT_EQ(treeOf(out()),
              QStringList({QStringLiteral("Ep 1 (2) 1.mp3"), QStringLiteral("Ep 1 1.mp3"), QStringLiteral("Season 10"),
                           QStringLiteral("Season 10/Ep 1 1.mp3"), QStringLiteral("Season 2"),
                           QStringLiteral("Season 2/Ep 1 1.mp3"), QStringLiteral("Season 2/Ep 10 1.mp3"),
                           QStringLiteral("ep 2 1.mp3")}));
    for (const QString &file : run.out)
        EXPECT_EQ(streamsOf(file), QStringList{QStringLiteral("mp3,audio")}) << file.toStdString();

    // The dry run names each file as the user would and shows where it would go.
    const CliRun dry = runCli(QStringLiteral("extract"),
                              {QStringLiteral("-r"), QStringLiteral("--keep-tree"), QStringLiteral("--dry-run"),
                               QStringLiteral("-o"), path(QStringLiteral("dry")), QStringLiteral("Show/Season 10")},
                              dir_.path());
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    ASSERT_EQ(dry.out.size(), 1);
    const QJsonObject line = QJsonDocument::fromJson(dry.out.first().toUtf8()).object();
    EXPECT_EQ(line.value(QStringLiteral("file")).toString(), QStringLiteral("Show/Season 10/Ep 1.mkv"));
    EXPECT_EQ(line.value(QStringLiteral("arguments")).toArray().last().toString(),
              path(QStringLiteral("dry/Ep 1 1.mp3")));
}

TEST_F(ExtractFolders, AnOutputFolderInsideTheTreeIsNeverItsInput)
{
    // The last run's folder inside the tree is replaced, not walked and extracted again.
    const QString inside = path(QStringLiteral("Show/Audio"));
    const QStringList arguments{QStringLiteral("-r"),
                                QStringLiteral("--keep-tree"),
                                QStringLiteral("--replace"),
                                QStringLiteral("-o"),
                                inside,
                                QStringLiteral("Show/Season 2")};
    const CliRun first = runCli(QStringLiteral("extract"), arguments, dir_.path());
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    QStringList wholeShow = arguments;
    wholeShow.last() = QStringLiteral("Show");
    const CliRun again = runCli(QStringLiteral("extract"), wholeShow, dir_.path());
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.out.size(), 5) << again.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(again.out.join(QLatin1Char('\n')).contains(QStringLiteral("/Audio/Audio")));
}

TEST_F(ExtractFolders, NamesThatAreNotUtf8KeepTheirBytesInTheTree)
{
    const QString folder = path(FileName::fromBytes("Caf\xe9"));
    const QString input = folder + QLatin1Char('/') + FileName::fromBytes("D\xe9j\xe0/Ep 1.mkv");
    ASSERT_TRUE(tonvale::FileSystem::makeDirectory(folder));
    ASSERT_TRUE(tonvale::FileSystem::makeDirectory(tonvale::FileSystem::parentOf(input)));
    const auto removeLatin = qScopeGuard([&] {
        tonvale::FileSystem::removeTree(folder);
        tonvale::FileSystem::removeTree(out());
    });
    QFile source(fixture(QStringLiteral("mp3.mkv")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    FILE *copy = std::fopen(FileName::bytes(input).constData(), "wb");
    ASSERT_NE(copy, nullptr);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), copy);
    std::fclose(copy);

    // Argument bytes straight from the shell, as a user's would come.
    QProcess shell;
    shell.setWorkingDirectory(dir_.path());
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec \"$1\" extract -r --keep-tree -o out \"$(printf "
                                "'Caf\\351')\""),
                 QStringLiteral("sh"), QStringLiteral(TONVALE_TEST_CLI)});
    const CliOutput run = waitForCli(shell);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray expected = QFile::encodeName(out()) + "/D\xe9j\xe0/Ep 1 1.mp3\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_TRUE(tonvale::FileSystem::exists(FileName::fromBytes(expected.chopped(1))));
}

TEST_F(ExtractFolders, ProbeTakesTheSameWalk)
{
    const auto unlock = locked(QStringLiteral("Show/Season 2/Locked"));
    const CliRun run = runCli(QStringLiteral("probe"), {QStringLiteral("-r"), QStringLiteral("Show/Season 2")},
                              dir_.path());
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    QStringList files;
    for (const QString &line : run.out)
        files.append(QJsonDocument::fromJson(line.toUtf8()).object().value(QStringLiteral("file")).toString());
    EXPECT_EQ(files,
              QStringList({QStringLiteral("Show/Season 2/Ep 1.mkv"), QStringLiteral("Show/Season 2/Ep 1.srt"),
                           QStringLiteral("Show/Season 2/ep 2.mkv"), QStringLiteral("Show/Season 2/Ep 10.mkv")}));
    EXPECT_TRUE(run.err.contains(QStringLiteral(
        "tonvale-cli probe: could not read Show/Season 2/Locked: Permission denied; the files in it were not taken")))
        << run.err.toStdString();
}
