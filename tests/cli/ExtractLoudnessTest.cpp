// --loudness through tonvale-cli and the real converter, every output measured on its
// own with the converter's meter (ebur128, peak=true): speech-like and music-like
// tracks at different levels, mono and stereo, 44.1 and 48 kHz, each brought to -23
// and -16 LUFS in FLAC and MP3; a track whose peaks hold it back; and the usage errors.
#include "CliProcess.h"
#include "ExtractTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tonvale::test;

namespace {

// What the converter's own meter reads of a file.
struct Loudness {
    // Generates synthetic FLAC fixtures once per suite with the converter, runs tonvale-cli
    // extract --loudness on them, and measures each output on its own with the converter's EBU
    // R128 meter. generate writes a Fixture's lavfi source through its filter to folder/name.flac,
    // and fileOf and outputOf build the input and output paths. measured parses integrated
    // loudness and true peak from the meter's summary, and sampleRateOf reads back the rate. The
    // tests cover targets reached within 0.5 LU under a -1 dBTP ceiling, a track held back by its
    // peak, silence, the extra measuring command in a dry run, and the usage errors of --loudness.
    double integrated = 0; // LUFS
    double truePeak = 0;   // dBTP
};

// Runs the meter over the whole file. It gives nullopt if the meter takes over 60 s or if the
// summary lacks either reading; the meter's exit code is not checked, only its parsed text.
std::optional<Loudness> measured(const QString &path)
{
    QProcess meter;
    meter.start(realFfmpeg(),
                {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-nostats"),
                 QStringLiteral("-i"), path, QStringLiteral("-af"),
                 QStringLiteral("ebur128=peak=true:framelog=verbose"), QStringLiteral("-f"), QStringLiteral("null"),
                 QStringLiteral("-")});
    if (!meter.waitForFinished(60000))
        return std::nullopt;
    // The meter writes to stderr, one line per frame with framelog=verbose. section(..., -1) keeps
    // only the text after the last "Summary:", so the patterns match the summary's values.
    const QString summary = QString::fromUtf8(meter.readAllStandardError()).section(QStringLiteral("Summary:"), -1);
    static const QRegularExpression integrated(QStringLiteral(R"(I:\s+(-?[0-9.]+) LUFS)"));
    static const QRegularExpression peak(QStringLiteral(R"(Peak:\s+(-?[0-9.]+) dBFS)"));
    // "I:  -23.0 LUFS" reads as -23.0; the sign is optional in both patterns.
    const auto i = integrated.match(summary);
    const auto p = peak.match(summary);
    if (!i.hasMatch() || !p.hasMatch())
        return std::nullopt;
    return Loudness{i.captured(1).toDouble(), p.captured(1).toDouble()};
}

int sampleRateOf(const QString &path)
{
    // csv=p=0 prints only the value, such as "44100". A missing stream or unreadable output reads
    // as 0.
    return runTool(realFfprobe(),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                    QStringLiteral("a:0"), QStringLiteral("-show_entries"), QStringLiteral("stream=sample_rate"),
                    QStringLiteral("-of"), QStringLiteral("csv=p=0"), path})
        .trimmed()
        .toInt();
}

// The measure's tolerance for the true peak.
constexpr double ceiling = -1.0;
// An output passes the peak check at up to -0.85 dBTP, that is, the ceiling of -1.0 plus 0.15.
constexpr double peakTolerance = 0.15;

// A test track: a converter filter graph for a few seconds of sound, and its rate.
struct Fixture {
    // The base name of the generated input, and so of its output "name 1.ext".
    const char *name;
    int rate;
    int channels;
    const char *source; // a lavfi source, {d} the duration and {r} the rate
    // Applied with -af to the source; -ac then sets the channel count.
    const char *filter;
};

// Speech: band-limited noise in syllables; music: chords that swell and fall.
// Their peaks stay within 13 dB of their loudness (speech gently rounded), so the
// targets are reached without the peak holding them back. MP3 at the converter's
// default bit rate writes them 0.2 to 0.5 dB quieter than it is given them (a pure
// tone too), which the tolerance of 0.5 LU takes in.
const Fixture tracks[] = {
    {"quiet speech mono 44k", 44100, 1, "anoisesrc=color=white:amplitude=0.3:duration={d}:sample_rate={r}:seed=1",
     "bandpass=f=1000:width_type=o:w=2,volume='0.3+0.7*abs(sin(2*PI*2.5*t))':eval=frame,"
     "aeval='tanh(1.5*val(0))/1.5':c=same"},
    {"speech stereo 48k", 48000, 2, "anoisesrc=color=pink:amplitude=0.5:duration={d}:sample_rate={r}:seed=2",
     "highpass=f=200,lowpass=f=3500,volume='0.4+0.6*abs(sin(2*PI*3*t))':eval=frame,aeval='tanh(2*val(0))/2':c=same"},
    {"loud music stereo 44k", 44100, 2,
     "aevalsrc='0.2*sin(2*PI*220*t)+0.15*sin(2*PI*277*t)+0.15*sin(2*PI*330*t)+0.05*(random(0)-0.5)':d={d}:s={r}",
     "volume='0.7+0.3*sin(2*PI*0.5*t)':eval=frame"},
    {"very quiet music mono 48k", 48000, 1,
     "aevalsrc='0.2*sin(2*PI*196*t)+0.15*sin(2*PI*247*t)+0.1*sin(2*PI*294*t)+0.1*sin(2*PI*587*t)*sin(2*PI*0.7*t)'"
     ":d={d}:s={r}",
     "volume='0.6+0.4*sin(2*PI*0.3*t)':eval=frame,volume=-22dB"},
};

// Quiet noise with a click every half second: its peaks stand 27 dB above its loudness.
const Fixture peaky{"peaky", 48000, 2, "aevalsrc='0.01*(random(0)*2-1)+if(lt(mod(t,0.5),0.0005),0.9,0)':d={d}:s={r}",
                    "anull"};
// Nothing but digital silence.
const Fixture silent{"silent", 48000, 2, "anullsrc=r={r}:cl=stereo:d={d}", "anull"};

// The generated FLAC input, such as media/peaky.flac.
QString fileOf(const QString &folder, const Fixture &track)
{
    return folder + QLatin1Char('/') + QString::fromLatin1(track.name) + QStringLiteral(".flac");
}

// The output of a fixture's only track in a folder.
QString outputOf(const QString &folder, const Fixture &track, const char *extension)
{
    // The output is named after the input's base name and track number 1, as in "peaky 1.flac",
    // which the stderr line in the peaky test also shows.
    return folder + QLatin1Char('/') + QString::fromLatin1(track.name) + QStringLiteral(" 1.")
        + QString::fromLatin1(extension);
}

bool generate(const QString &folder, const Fixture &track, double seconds)
{
    // {d} and {r} become the seconds and the rate. For the first speech track, 6 and 44100 give
    // duration=6:sample_rate=44100.
    QString source = QString::fromLatin1(track.source);
    source.replace(QStringLiteral("{d}"), QString::number(seconds))
        .replace(QStringLiteral("{r}"), QString::number(track.rate));
    QProcess converter;
    converter.start(realFfmpeg(),
                    {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source, QStringLiteral("-af"),
                     QString::fromLatin1(track.filter), QStringLiteral("-ac"), QString::number(track.channels),
                     QStringLiteral("-c:a"), QStringLiteral("flac"), fileOf(folder, track)});
    // Generation counts as failed if the converter runs over 60 s or exits non-zero; -y lets a
    // later run overwrite the file.
    return converter.waitForFinished(60000) && converter.exitCode() == 0;
}

class ExtractLoudnessTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests, so all tests share the generated files: six seconds for
    // the four tracks and for peaky, two seconds for silent.
    static void SetUpTestSuite()
    {
        media_ = std::make_unique<QTemporaryDir>();
        for (const Fixture &track : tracks)
            ASSERT_TRUE(generate(media_->path(), track, 6));
        ASSERT_TRUE(generate(media_->path(), peaky, 6));
        ASSERT_TRUE(generate(media_->path(), silent, 2));
    }
    // Destroying the QTemporaryDir removes the folder and every fixture in it.
    static void TearDownTestSuite() { media_.reset(); }

    static QString media() { return media_->path(); }
    QString out(const QString &name) const { return dir_.filePath(name); }

    // Static so the fixtures outlive each test; dir_ is fresh for each test and holds its outputs.
    static std::unique_ptr<QTemporaryDir> media_;
    QTemporaryDir dir_;
};

std::unique_ptr<QTemporaryDir> ExtractLoudnessTest::media_;

} // namespace

TEST_F(ExtractLoudnessTest, EveryTrackReachesTheTargetBelowTheCeiling)
{
    QStringList inputs;
    for (const Fixture &track : tracks)
        inputs.append(fileOf(media(), track));
    struct Run {
        const char *format;
        const char *extension;
        const char *target;
        double lufs;
    };
    // The named targets are expected at the levels beside them, podcast at -16 and ebu at -23.
    // flac and mp3 each run once at -23 and once at -16.
    const Run runs[] = {{"flac", "flac", "-23", -23},
                        {"flac", "flac", "podcast", -16},
                        {"mp3", "mp3", "ebu", -23},
                        {"mp3", "mp3", "-16", -16}};
    for (const Run &run : runs) {
        // One folder per run, such as "flac -23", so the outputs of different runs never collide.
        const QString folder = out(QStringLiteral("%1 %2").arg(QLatin1StringView(run.format)).arg(run.lufs));
        const CliRun result = runTonvaleCli(QStringLiteral("extract"),
                                            QStringList{QStringLiteral("--format"), QString::fromLatin1(run.format),
                                                        QStringLiteral("--loudness"), QString::fromLatin1(run.target),
                                                        QStringLiteral("-o"), folder}
                                                + inputs);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // None of these tracks may be held back by its peak, which would print the message that
        // the peaky test expects.
        EXPECT_FALSE(result.err.contains(QStringLiteral("without clipping"))) << result.err.toStdString();
        for (const Fixture &track : tracks) {
            SCOPED_TRACE(std::string(track.name) + " in " + run.format + " at " + run.target);
            const QString output = outputOf(folder, track, run.extension);
            const auto level = measured(output);
            ASSERT_TRUE(level);
            // MP3 as well as FLAC must land within 0.5 LU of the target.
            EXPECT_NEAR(level->integrated, run.lufs, 0.5);
            EXPECT_LE(level->truePeak, ceiling + peakTolerance);
            // Normalising must not resample: the 44.1 kHz tracks stay at 44100, even in MP3.
            EXPECT_EQ(sampleRateOf(output), track.rate);
        }
    }
}

TEST_F(ExtractLoudnessTest, APeakyTrackStopsWhereItsPeakAllows)
{
    const QString folder = out(QStringLiteral("streaming"));
    // peaky and silent go through a single run, so both stderr lines come from the same
    // invocation.
    const CliRun result = runTonvaleCli(
        QStringLiteral("extract"),
        {QStringLiteral("--format"), QStringLiteral("flac"), QStringLiteral("--loudness"), QStringLiteral("streaming"),
         QStringLiteral("-o"), folder, fileOf(media(), peaky), fileOf(media(), silent)});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // "peaky 1.flac: −27.3 LUFS, as loud as it can be without clipping", with the minus sign.
    static const QRegularExpression held(
        QStringLiteral("tonvale-cli extract: peaky 1\\.flac: \u2212([0-9]+\\.[0-9]) LUFS, as loud as it can be "
                       "without clipping\n"));
    // The number after U+2212 is captured without its sign and negated below, so "12.5" becomes
    // -12.5 LUFS.
    const auto named = held.match(result.err);
    ASSERT_TRUE(named.hasMatch()) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("tonvale-cli extract: silent 1.flac: too quiet to measure, left "
                                                   "as it is\n")))
        << result.err.toStdString();
    const double level = -named.captured(1).toDouble();

    const auto before = measured(fileOf(media(), peaky));
    const auto after = measured(outputOf(folder, peaky, "flac"));
    ASSERT_TRUE(before && after);
    // Held back by its peak, the output stays quieter than -14 LUFS and must match the level the
    // message reports within 0.5 LU.
    EXPECT_LT(after->integrated, -14.0);
    EXPECT_NEAR(after->integrated, level, 0.5);
    EXPECT_LE(after->truePeak, ceiling + peakTolerance);
    // One linear gain: loudness and peak moved alike (each read in steps of 0.1).
    EXPECT_NEAR(after->integrated - before->integrated, after->truePeak - before->truePeak, 0.2);
    // More than 1 LU of gain shows the track was lifted, not left as it was.
    EXPECT_GT(after->integrated - before->integrated, 1.0) << "the gain should lift it as far as the peak lets it";
}

TEST_F(ExtractLoudnessTest, DryRunShowsTheMeasuringRunToo)
{
    // The first speech fixture is a FLAC file, so without --loudness the flac format copies it.
    const QString input = fileOf(media(), tracks[0]);
    const CliRun plain = runTonvaleCli(QStringLiteral("extract"),
                                       {QStringLiteral("--dry-run"), QStringLiteral("--format"), QStringLiteral("flac"),
                                        QStringLiteral("-o"), out(QStringLiteral("x")), input});
    const CliRun normalised = runTonvaleCli(
        QStringLiteral("extract"),
        {QStringLiteral("--dry-run"), QStringLiteral("--format"), QStringLiteral("flac"), QStringLiteral("--loudness"),
         QStringLiteral("-16"), QStringLiteral("-o"), out(QStringLiteral("x")), input});
    ASSERT_EQ(plain.exitCode, 0);
    ASSERT_EQ(normalised.exitCode, 0);
    ASSERT_EQ(plain.out.size(), 1);
    ASSERT_EQ(normalised.out.size(), 1);
    const QJsonObject without = QJsonDocument::fromJson(plain.out.at(0).toUtf8()).object();
    const QJsonObject with = QJsonDocument::fromJson(normalised.out.at(0).toUtf8()).object();
    // Only a run with a target has a measuring command.
    EXPECT_FALSE(without.contains(QStringLiteral("measuring")));
    // A FLAC source is copied without a target, and encoded with one.
    EXPECT_TRUE(without.value(QStringLiteral("arguments")).toVariant().toStringList().contains(QStringLiteral("copy")));
    EXPECT_FALSE(with.value(QStringLiteral("arguments")).toVariant().toStringList().contains(QStringLiteral("copy")));
    // The measuring command decodes stream 0:0 of the input to raw 32-bit float on pipe 3. The ^$
    // pattern matches only the empty placeholder, which is replaced with the input path.
    EXPECT_EQ(with.value(QStringLiteral("measuring")).toVariant().toStringList(),
              strings({"-i", "", "-map", "0:0", "-c:a", "pcm_f32le", "-f", "f32le", "pipe:3"})
                  .replaceInStrings(QRegularExpression(QStringLiteral("^$")), input));
    // A dry run creates no output folder.
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("x"))));
}

TEST(ExtractLoudnessUsage, TargetsOutOfRangeAndFormatsThatCopyAreUsageErrors)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("out"));
    const QString input = fixture(QStringLiteral("ac3.mkv"));
    struct Case {
        QStringList options;
        const char *message;
    };
    // Without --format, with copy and with mka, the expected message says --loudness needs an
    // encoding format.
    const char *copying = "--loudness needs an encoding format: it changes the audio";
    // %1 is filled from the value after --loudness, such as "-32"; the range runs from -31 to -5.
    const char *range = "--loudness takes a LUFS value from -31 to -5, or ebu, podcast or streaming, not \"%1\"";
    const Case cases[] = {
        {strings({"--loudness", "-16"}), copying},
        {strings({"--format", "copy", "--loudness", "ebu"}), copying},
        {strings({"--format", "mka", "--loudness", "-16"}), copying},
        {strings({"--format", "flac", "--loudness", "-32"}), range},
        {strings({"--format", "flac", "--loudness", "-4"}), range},
        {strings({"--format", "mp3", "--loudness", "loud"}), range},
        {strings({"--format", "mp3", "--loudness", "-16", "--loudness", "-23"}), "only one --loudness can be given"},
        {strings({"--format", "mp3", "--loudness"}), "--loudness needs a TARGET"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        // Options after the FILE, so that a --loudness at the very end has no value.
        const CliRun result = runTonvaleCli(QStringLiteral("extract"),
                                            QStringList{QStringLiteral("-o"), folder, input} + c.options);
        // 2 is the usage-error exit code, as in the format option tests.
        EXPECT_EQ(result.exitCode, 2);
        QString message = QString::fromUtf8(c.message);
        if (message.contains(QStringLiteral("%1")))
            message = message.arg(c.options.value(c.options.indexOf(QStringLiteral("--loudness")) + 1));
        // The message must be the first stderr line, followed by a blank line before the usage
        // text.
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("tonvale-cli extract: ") + message + QStringLiteral("\n\n")))
            << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("Usage: tonvale-cli extract")));
        EXPECT_TRUE(result.out.isEmpty());
        // No output folder is created when the options are refused.
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}
