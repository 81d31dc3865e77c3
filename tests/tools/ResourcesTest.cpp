// Tool lookup: the override folder, executables versus plain files, missing tools.
#include "tools/Resources.h"

#include "support/ResourcesOverride.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tonvale;

namespace {

// Writes and closes the file before changing its mode, so each case starts as an ordinary file and
// then gains or loses the owner execute bit.
void writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    file.setPermissions(permissions);
}

} // namespace

TEST(Resources, OverrideFolderDecidesWhatIsFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The script is only a shebang line, so it stands for a tool by its permissions alone.
    writeFile(dir.filePath(QStringLiteral("sniffer")), "#!/bin/sh\n", exec);
    writeFile(dir.filePath(QStringLiteral("creator")), "not a program", QFile::ReadOwner | QFile::WriteOwner);
    // A symbolic link to an executable, so toolPath must accept the link and not require a regular
    // file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/true"), dir.filePath(QStringLiteral("linked"))));
    // A directory is found by path() but must be refused by toolPath().
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    // While this object lives, the given folder is the only one searched.
    const test::ResourcesOverride override(dir.path());
    EXPECT_EQ(Resources::searchFolders(), QStringList{dir.path()});
    EXPECT_EQ(Resources::folder(), dir.path());

    struct Case {
        const char *name;
        bool isResource;
        bool isTool;
    };
    // Each entry states whether path() finds the name and whether toolPath() also accepts it as
    // runnable.
    const Case cases[] = {
        {"sniffer", true, true},       {"creator", true, false}, // present but not executable: no tool
        {"linked", true, true}, // a link to an executable counts, as the build makes them
        {"folder", true, false},       {"missing", false, false},
        {"sniffer.exe", false, false}, // exact names only, nothing appended or stripped
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(Resources::path(name).has_value(), c.isResource);
        EXPECT_EQ(Resources::toolPath(name).has_value(), c.isTool);
        if (c.isTool) {
            // A found tool is reported as its full path inside the override folder.
            EXPECT_EQ(*Resources::toolPath(name), dir.filePath(name));
        }
    }
}

TEST(Resources, WithoutOverrideLooksBesideTheProgramThenInTheInstall)
{
    // An empty override is treated as no override, so the default folders come back.
    const test::ResourcesOverride override{QString()}; // set but empty: no override
    const QStringList folders = Resources::searchFolders();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0], QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources")));
    // Only the suffix is checked, since the install prefix depends on how the build was
    // configured.
    EXPECT_TRUE(folders[1].endsWith(QStringLiteral("/share/tonvale/resources"))) << folders[1].toStdString();
}

TEST(Resources, BuildTreeLinksTheSystemTools)
{
    // The build makes sniffer and creator links to the system's probe and converter.
    const test::ResourcesOverride override(QStringLiteral(TONVALE_TEST_BUILD_RESOURCES));
    for (const QString &tool : {Resources::sniffer, Resources::creator}) {
        SCOPED_TRACE(tool.toStdString());
        const auto path = Resources::toolPath(tool);
        ASSERT_TRUE(path.has_value());
        // Checks that the returned path is itself the link, not a resolved target.
        EXPECT_TRUE(QFileInfo(*path).isSymLink());
    }
}
