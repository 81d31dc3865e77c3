// The automatic number of converters, over fake sysfs trees: whole disks, partitions,
// mapped devices, missing or unreadable answers.
#include "extract/JobsAtOnce.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace tonvale;

namespace {

// A sysfs of our own: devices/<disk>[/<partition>] with the disk's queue/rotational,
// and dev/block/<major>:<minor> linking to them, as the kernel lays them out.
class FakeSysfs {
public:
    // Makes devices/<devicePath> under the temporary root and links dev/block/<number> to it; the
    // queue/rotational file is written only when rotational is not null.
    void addDevice(const QString &number, const QString &devicePath, const QByteArray &rotational)
    {
        const QString device = root.filePath(QStringLiteral("devices/") + devicePath);
        QDir().mkpath(device);
        // The check is isNull, not isEmpty, so an empty but non-null value would still write an
        // empty file; the partitions here pass a null array and so get no queue of their own.
        if (!rotational.isNull()) {
            QDir().mkpath(device + QStringLiteral("/queue"));
            QFile file(device + QStringLiteral("/queue/rotational"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(rotational);
        }
        QDir().mkpath(root.filePath(QStringLiteral("dev/block")));
        // The target is relative: from dev/block, "../../devices/" reaches the devices folder, so
        // the tree works wherever the temporary root lies.
        EXPECT_TRUE(QFile::link(QStringLiteral("../../devices/") + devicePath,
                                root.filePath(QStringLiteral("dev/block/") + number)));
    }
    QString path() const { return root.path(); }

    // Removed with its contents when the FakeSysfs goes out of scope, so each loop pass below
    // starts from an empty tree.
    QTemporaryDir root;
};

// Gives "major:minor" of the device holding path, the form of the dev/block names (for example
// "8:1"), or an empty string if stat fails.
QString deviceNumberOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // st_dev is the device the file lives on, which is what the sysfs lookup needs.
    return QStringLiteral("%1:%2").arg(major(info.st_dev)).arg(minor(info.st_dev));
}

} // namespace

TEST(JobsAtOnce, DeviceRotatesTable)
{
    FakeSysfs sysfs;
    sysfs.addDevice(QStringLiteral("8:0"), QStringLiteral("pci/block/sda"), "1\n");
    // No queue here: the expected answer for 8:1 must come from sda, the folder in which sda1
    // nests.
    sysfs.addDevice(QStringLiteral("8:1"), QStringLiteral("pci/block/sda/sda1"), QByteArray());
    sysfs.addDevice(QStringLiteral("259:0"), QStringLiteral("pci/block/nvme0n1"), "0\n");
    sysfs.addDevice(QStringLiteral("259:1"), QStringLiteral("pci/block/nvme0n1/nvme0n1p1"), QByteArray());
    // "1" without a newline and "maybe" try how strictly the file's content is read.
    sysfs.addDevice(QStringLiteral("253:0"), QStringLiteral("virtual/block/dm-0"), "1");
    sysfs.addDevice(QStringLiteral("253:1"), QStringLiteral("virtual/block/dm-1"), "maybe");

    struct Case {
        unsigned major;
        unsigned minor;
        bool rotates;
        const char *what;
    };
    const Case cases[] = {
        {8, 0, true, "a rotating whole disk"},
        {8, 1, true, "a partition of it answers with its disk's queue"},
        {259, 0, false, "a solid-state disk"},
        {259, 1, false, "a partition of it"},
        {253, 0, true, "a mapped device with a queue of its own"},
        {253, 1, false, "an answer that is neither 0 nor 1"},
        {7, 0, false, "no such device"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JobsAtOnce::deviceRotates(c.major, c.minor, sysfs.path()), c.rotates) << c.what;
    // A root with no dev/block folder answers false.
    EXPECT_FALSE(JobsAtOnce::deviceRotates(8, 0, sysfs.path() + QStringLiteral("/nowhere")));
}

TEST(JobsAtOnce, RotatingDisksHoldCopyModeToOneConverter)
{
    QTemporaryDir media;
    const QString input = media.filePath(QStringLiteral("Trip.mkv"));
    QFile(input).open(QIODevice::WriteOnly);
    // The output folder is not made yet: its nearest existing folder tells the disk.
    const QString folder = media.filePath(QStringLiteral("not yet/Extracted Audio Files"));
    // The real device of the temporary folder, so that a stat of the test's paths leads into the
    // fake tree.
    const QString device = deviceNumberOf(media.path());
    ASSERT_FALSE(device.isEmpty());

    for (const bool rotates : {false, true}) {
        SCOPED_TRACE(rotates ? "the files' disk rotates" : "the files' disk does not rotate");
        FakeSysfs sysfs;
        // One link, for that device number only; paths on any other device find no entry in this
        // tree.
        sysfs.addDevice(device, QStringLiteral("block/disk"), rotates ? "1" : "0");
        EXPECT_EQ(JobsAtOnce::onRotatingDisk(input, sysfs.path()), rotates);
        EXPECT_EQ(JobsAtOnce::onRotatingDisk(folder, sysfs.path()), rotates);

        // Formats that copy (copy, Matroska) are bound by reading, the others by the processor.
        for (const OutputFormat &format : OutputFormat::all()) {
            const bool copies = format.id == OutputFormat::Id::Copy || format.id == OutputFormat::Id::Matroska;
            // With 8 cores, copy and Matroska on a rotating disk get 1 converter, and every other
            // case gets 8.
            EXPECT_EQ(JobsAtOnce::automatic(format, {input}, folder, 8, sysfs.path()), copies && rotates ? 1 : 8)
                << format.name;
            // A core count of zero still gives one converter.
            EXPECT_EQ(JobsAtOnce::automatic(format, {input}, folder, 0, sysfs.path()), 1) << "no core count";
        }
    }
    {
        SCOPED_TRACE("only the output folder's disk rotates");
        const OutputFormat &copy = OutputFormat::of(OutputFormat::Id::Copy);
        FakeSysfs sysfs;
        sysfs.addDevice(device, QStringLiteral("block/disk"), "1");
        // /proc/self/status lies on procfs, a device missing from the fake tree, so it counts as
        // not rotating; the output folder alone being on the rotating disk is enough for 1.
        EXPECT_EQ(JobsAtOnce::automatic(copy, {QStringLiteral("/proc/self/status")}, folder, 4, sysfs.path()), 1);
        EXPECT_EQ(JobsAtOnce::automatic(copy, {input}, QStringLiteral("/proc/out"), 4, sysfs.path()), 1)
            << "only an input's disk rotates";
        // Here neither path is on the linked device, so the core count of 4 stands.
        EXPECT_EQ(JobsAtOnce::automatic(copy, {QStringLiteral("/proc/self/status")}, QStringLiteral("/proc/out"), 4,
                                        sysfs.path()),
                  4)
            << "neither";
    }
}
