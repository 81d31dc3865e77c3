// Choosing tracks by number and language, and naming outputs with their language.
#include "extract/TrackSelection.h"
#include "extract/ConverterArguments.h"
#include "extract/ExtractionJob.h"

#include "ExtractTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvale;

namespace {

// Five audio tracks as a file with dubs has them: English, Japanese, French tagged in
// capitals, an untagged commentary and a regional English.
ExtractionSource film()
{
    // The lists line up by position: track "3" is mp2 tagged "FRE", and track "4" is aac with an
    // empty tag.
    return ExtractionSource{QStringLiteral("/m/Film.mkv"),
                            60,
                            test::strings({"1", "2", "3", "4", "5"}),
                            test::strings({"aac", "ac3", "mp2", "aac", "aac"}),
                            test::strings({"eng", "jpn", "FRE", "", "en-US"}),
                            {}};
}

// Returns the file names after the last '/', or an empty list when no job was made. Cases that
// expect nothing are met this way.
QStringList names(const std::optional<ExtractionJob> &job)
{
    QStringList result;
    if (job) {
        for (const QString &path : job->outputPaths)
            result.append(path.section(QLatin1Char('/'), -1));
    }
    return result;
}

} // namespace

TEST(TrackSelection, KeepsByNumberAndLanguage)
{
    struct Case {
        const char *what;
        TrackSelection selection;
        QStringList kept;
    };
    // A track must pass both the number list and the language list. Languages compare without
    // regard to case but as whole tags, so "en" matches neither "eng" nor "en-US", and "und"
    // matches the track with an empty tag.
    const Case cases[] = {
        {"nothing asked keeps everything",
         {},
         test::strings({"Film 1.aac", "Film 2.ac3", "Film 3.mp2", "Film 4.aac", "Film 5.aac"})},
        {"numbers keep their own names", {{2, 5}, {}}, test::strings({"Film 2.ac3", "Film 5.aac"})},
        {"a number past the last keeps nothing of it", {{9}, {}}, {}},
        {"language in any case", {{}, test::strings({"JPN", "fre"})}, test::strings({"Film 2.ac3", "Film 3.mp2"})},
        {"und also keeps an untagged track", {{}, test::strings({"und"})}, test::strings({"Film 4.aac"})},
        {"a tag is compared whole", {{}, test::strings({"en"})}, {}},
        {"a regional tag as written", {{}, test::strings({"en-us"})}, test::strings({"Film 5.aac"})},
        {"both lists must pass",
         {{1, 2, 3}, test::strings({"jpn", "eng"})},
         test::strings({"Film 1.aac", "Film 2.ac3"})},
        {"both, nothing passes", {{1}, test::strings({"jpn"})}, {}},
    };
    for (const Case &c : cases) {
        // A fresh namer per case, so names taken in one case never rename another. The default
        // style leaves the language out of names.
        ExtractionJob::Namer namer(QStringLiteral("/o"), ExtractionJob::Style{});
        EXPECT_EQ(names(namer.next(c.selection.appliedTo(film()))), c.kept) << c.what;
    }
}

TEST(TrackSelection, NamesCarryTheLanguageWhereThereIsOne)
{
    struct Case {
        const char *tag;
        const char *part;
    };
    // Tags are lowercased, and '/', '_' and '.' are dropped. An empty tag, "und" in any case and
    // the non-ASCII tag give no part.
    const Case cases[] = {
        {"jpn", "jpn"}, {"FRE", "fre"}, {"en-US", "en-us"}, {"a/b", "ab"},        {"pt_BR", "ptbr"},
        {"", ""},       {"und", ""},    {"UND", ""},        {"\u65e5\u672c", ""}, {"../x", "x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(languageNamePart(QString::fromUtf8(c.tag)), QString::fromUtf8(c.part)) << c.tag;

    // Kept tracks keep their numbers; the collision rule still applies to the base.
    ExtractionJob::Namer namer(QStringLiteral("/o"), ExtractionJob::Style{OutputChoice{}, false, true});
    // With this style a tagged track gets ".tag" between its number and its extension, while
    // untagged track 4 keeps its plain name.
    EXPECT_EQ(names(namer.next(TrackSelection{{2, 4, 5}, {}}.appliedTo(film()))),
              test::strings({"Film 2.jpn.ac3", "Film 4.aac", "Film 5.en-us.aac"}));
    ExtractionSource namesake = film();
    // Same base name from another folder: this namer has already taken "Film", so the base becomes
    // "Film (2)" and the number and language follow it.
    namesake.filePath = QStringLiteral("/n/Film.mkv");
    EXPECT_EQ(names(namer.next(TrackSelection{{}, test::strings({"jpn"})}.appliedTo(namesake))),
              test::strings({"Film (2) 2.jpn.ac3"}));

    // In MP3 mode and in a single pass alike.
    ExtractionJob::Namer mp3(QStringLiteral("/o"), ExtractionJob::Style{OutputChoice::fromMP3Switch(true), true, true});
    // Here one job holds both kept tracks. The arguments give one -i, then for each track a -map
    // with the track's own number, the MP3 encoder, -y and its output. The output is named .mp3
    // whatever the source codec.
    const std::optional<ExtractionJob> job = mp3.next(
        TrackSelection{{}, test::strings({"jpn", "und"})}.appliedTo(film()));
    EXPECT_EQ(names(job), test::strings({"Film 2.jpn.mp3", "Film 4.mp3"}));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->arguments,
              test::strings({"-i", "/m/Film.mkv", "-map", "0:2", "-c:a", "libmp3lame", "-y", "/o/Film 2.jpn.mp3",
                             "-map", "0:4", "-c:a", "libmp3lame", "-y", "/o/Film 4.mp3"}));
}
