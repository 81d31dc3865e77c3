// The real sniffer on generated media and on bad input made on the spot. Expected
// values are what this ffprobe reports for the fixtures (checked by hand once).
#include "ProbeTestSupport.h"
#include "support/ResourcesOverride.h"

#include "probe/FileProbe.h"
#include "probe/FileRow.h"
#include "probe/Intake.h"
#include "tools/Resources.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <optional>

using namespace tonvale;
using namespace std::chrono_literals;

namespace {

// Runs the real probe on fixture media and on bad input made in a temporary folder, then checks
// what FileProbe, FileRow and Intake make of it. The fixture table compares track kinds, summary
// text, video size, subtitle and channel flags, size, duration, bit rate and metadata count for
// each file, and requires Intake to take each one. Bad input must be refused with a reason
// starting with a fixed prefix, a FIFO must be given up at the time limit, and a missing sniffer
// must read as an invalid file, not an error. kinds renders a probe's tracks as comma-separated
// kind-and-detail text.
QString kinds(const FileProbe &probe)
{
    QStringList list;
    // Each entry is the track kind, a space and its detail, so an audio track with no layout gives
    // "Audio " with a trailing space.
    for (const TrackInfo &info : probe.tracksInfo())
        list.append(info.trackType + QLatin1Char(' ') + info.trackSpecialInfo);
    return list.join(QStringLiteral(", "));
}

} // namespace

TEST(FixtureProbe, MediaFilesTable)
{
    const struct {
        const char *file;
        const char *tracks;
        const char *display;
        bool video;
        std::optional<qint64> width, height;
        bool subtitle, moreThanTwo;
    } cases[] = {
        {"mkv-h264-aac-ac3-subs.mkv", "Video 320x180, Audio stereo, Audio 5.1(side), Subtitle eng, Subtitle fre",
         "2 - aac(stereo), ac3(5.1)", true, 320, 180, true, true},
        {"mp4-cover-art.mp4", "Video 320x180, Audio stereo, Poster 64x64", "1 - aac(stereo)", true, 320, 180, false,
         false},
        // This probe gives the turn only in the display matrix side data, not as a tag.
        {"rotate-90.mp4", "Video 180x320, Audio mono", "1 - aac(mono)", true, 180, 320, false, false},
        {"rotate-270.mp4", "Video 180x320", "Audio not present", true, 180, 320, false, false},
        {"audio-only.m4a", "Audio stereo", "1 - aac(stereo)", false, {}, {}, false, false},
        {"audio-only.mp3", "Audio stereo", "1 - mp3(stereo)", false, {}, {}, false, false},
        {"audio-only-51.flac", "Audio 5.1", "1 - flac(5.1)", false, {}, {}, false, true},
        {"video-no-audio.mp4", "Video 320x180", "Audio not present", true, 320, 180, false, false},
        {"motion-jpeg.avi", "Video 320x180, Audio ", "1 - pcm_s16le", true, 320, 180, false, false},
        {"motion-jpeg.mov", "Other jpeg, Audio stereo", "1 - aac(stereo)", true, 320, 180, false, false},
        {"theora.ogv", "Video 320x180, Audio stereo", "1 - vorbis(stereo)", true, 320, 180, false, false},
        {"many-audio.mkv",
         "Video 320x180, Audio stereo, Audio 5.1(side), Audio stereo, Audio stereo, Audio stereo, Audio stereo, Audio "
         "stereo, Audio ",
         "8 - aac(stereo), ac3(5.1), mp3(stereo), flac(stereo), opus(stereo), vorbis(stereo), mp2(stereo), pcm_s16le",
         true, 320, 180, false, true},
    };
    for (const auto &c : cases) {
        const QString path = test::fixture(QString::fromUtf8(c.file));
        const FileProbe probe(path);
        SCOPED_TRACE(c.file);
        EXPECT_EQ(probe.probeProblem(), QString());
        // The ASSERT stops this row when Intake refuses, printing its reason, since the checks
        // below assume a taken file.
        ASSERT_TRUE(Intake::decide(probe).taken) << Intake::decide(probe).reason.toStdString();
        EXPECT_EQ(kinds(probe).toStdString(), c.tracks);
        const FileRow row = FileRow::fromProbe(probe);
        EXPECT_EQ(row.displayString.toStdString(), c.display);
        // The codec and track id lists must stay the same length for every file.
        EXPECT_EQ(row.audioCodecs.size(), row.audioTrackIDs.size());
        // hasVideoTrack is true for motion-jpeg.mov although its picture track is listed as Other
        // jpeg.
        EXPECT_EQ(probe.hasVideoTrack(), c.video);
        // Width and height are empty for audio-only files, and the rotated fixtures report 180 by
        // 320.
        EXPECT_EQ(probe.videoWidth(), c.width);
        EXPECT_EQ(probe.videoHeight(), c.height);
        EXPECT_EQ(probe.hasSubtitleTrack(), c.subtitle);
        EXPECT_EQ(probe.hasAudioTrackWhichHasMoreThanTwoChannels(), c.moreThanTwo);
        EXPECT_EQ(probe.fileSize(), quint64(QFile(path).size()));
        // Every fixture lasts about two seconds, within 0.1 s.
        EXPECT_NEAR(probe.duration(), 2.0, 0.1);
        EXPECT_GT(probe.bitRate(), 0);
        // Each probe yields 12 metadata entries; the tagged.mp4 list below shows the same twelve
        // keys, empty values such as Rating included.
        EXPECT_EQ(probe.metadata().size(), 12);
        // Each track records the path of the file it came from.
        for (const TrackInfo &info : probe.tracksInfo())
            EXPECT_EQ(info.trackPresentInfile, path);
    }
}

TEST(FixtureProbe, ContainerTagsAndAudioTrackIds)
{
    const FileProbe tagged(test::fixture(QStringLiteral("tagged.mp4")));
    QStringList values;
    for (const MetadataEntry &entry : tagged.metadata()) {
        // The muxer's own version follows "Lavf" and changes with each FFmpeg release.
        const bool muxerVersion = entry.key == QStringLiteral("Encoder")
            && entry.value.startsWith(QStringLiteral("Lavf"));
        // Entries are compared as key=value in order, with the Encoder value cut to Lavf when it
        // starts with it.
        values.append(entry.key + QLatin1Char('=') + (muxerVersion ? QStringLiteral("Lavf") : entry.value));
    }
    EXPECT_EQ(values.join(QLatin1Char('|')).toStdString(),
              "Title=Fixture Title|Tagline=A short description|Synopsis=A longer synopsis|Release Date=2019|"
              "Genre=Documentary|HD=Yes|Media Kind=Movie|Composer=Some Composer|Rating=|Encoder=Lavf|"
              "Copyright=(c) Nobody|Comment=Made for tests");

    const FileRow many = FileRow::fromProbe(FileProbe(test::fixture(QStringLiteral("many-audio.mkv"))));
    // The audio ids run 1 to 8 after the video track and line up one to one with the codecs below.
    EXPECT_EQ(many.audioTrackIDs.join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,6,7,8"));
    EXPECT_EQ(many.audioCodecs.join(QLatin1Char(',')), QStringLiteral("aac,ac3,mp3,flac,opus,vorbis,mp2,pcm_s16le"));
}

TEST(FixtureProbe, BadInputIsRefusedWithAReason)
{
    QTemporaryDir dir;
    QFile mkv(test::fixture(QStringLiteral("mkv-h264-aac-ac3-subs.mkv")));
    ASSERT_TRUE(mkv.open(QIODevice::ReadOnly));
    const QByteArray media = mkv.readAll();
    QByteArray noise(64 * 1024, '\0');
    // 64 KiB of a fixed, repeatable byte pattern: byte 0 is 13, and byte 1 is (7919 + 13) % 251 =
    // 151.
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);

    // A directory named like a media file must be refused as well.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.mkv")));
    const struct {
        QString path;
        const char *reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.mkv")), "the probe reported an error: No such file or directory"},
        {dir.filePath(QStringLiteral("folder.mkv")), "the probe reported an error: "},
        {test::writeFile(dir.filePath(QStringLiteral("empty.mkv")), {}), "the probe reported an error: "},
        {test::writeFile(dir.filePath(QStringLiteral("noise.mkv")), noise), "the probe reported an error: "},
        {test::writeFile(dir.filePath(QStringLiteral("truncated.mkv")), media.left(300)),
         "the probe reported an error: "},
        {test::writeFile(dir.filePath(QStringLiteral("media.txt")), media),
         "not a valid media file (.txt files are never taken)"},
        {test::writeFile(dir.filePath(QStringLiteral("MEDIA.TXT")), media),
         "not a valid media file (.txt files are never taken)"},
        {test::writeFile(dir.filePath(QStringLiteral("media.VOB")), media),
         "files with the extension .VOB are not accepted"},
    };
    // Sniffer failures share the prefix "the probe reported an error: ", while .txt in any letter
    // case and .VOB get reasons naming the extension.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileProbe probe(c.path);
        const Intake::Decision decision = Intake::decide(probe);
        EXPECT_FALSE(decision.taken);
        EXPECT_TRUE(decision.reason.startsWith(QString::fromUtf8(c.reason))) << decision.reason.toStdString();
        EXPECT_GT(decision.reason.size(), qsizetype(std::strlen(c.reason)) - 2) << "the reason names the cause";
    }
    // The input is never touched.
    QFile check(dir.filePath(QStringLiteral("media.txt")));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), media);
}

TEST(FixtureProbe, FifoIsStoppedAtTheTimeLimit)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.mkv"));
    // mkfifo makes a named pipe with no writer, so opening it for reading waits for a writer that
    // never comes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    // The probe gets a one-second limit and must return well within the 10 s bound.
    const FileProbe probe(fifo, 1s);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    // A timeout is a probe problem, not a reported error; the file is not valid media and its size
    // reads 0.
    EXPECT_TRUE(probe.probeProblem().startsWith(QStringLiteral("timed out: "))) << probe.probeProblem().toStdString();
    EXPECT_FALSE(probe.hasErrors());
    EXPECT_FALSE(probe.isValidMediaFile());
    EXPECT_EQ(probe.fileSize(), 0u);
    // Intake wraps the probe problem in its not a valid media file reason.
    EXPECT_TRUE(Intake::decide(probe).reason.startsWith(QStringLiteral("not a valid media file (timed out: ")));
}

TEST(FixtureProbe, MissingSnifferReadsLikeAReportThatDoesNotParse)
{
    QTemporaryDir empty;
    // The override with an empty folder leaves the sniffer missing, as the checks below show, and
    // reset() ends it once the probe is built.
    std::optional<test::ResourcesOverride> noTools(std::in_place, empty.path());
    // Output is captured for the rest of the test, so the sniffer missing line can be counted.
    test::CapturedOutput diagnostics;
    const FileProbe probe(test::fixture(QStringLiteral("audio-only.m4a")));
    noTools.reset();

    EXPECT_TRUE(probe.probeProblem().startsWith(QStringLiteral("sniffer missing: ")))
        << probe.probeProblem().toStdString();
    EXPECT_FALSE(probe.hasErrors());
    EXPECT_FALSE(probe.isValidMediaFile());
    // The file size is still read from disk although no report was produced.
    EXPECT_GT(*probe.fileSize(), 0u);
    // The missing sniffer is reported exactly once.
    EXPECT_EQ(diagnostics.countOf("sniffer missing"), 1);
    EXPECT_FALSE(Intake::decide(probe).taken);
}
