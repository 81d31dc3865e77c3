// Choosing tracks by number and language, and naming outputs with their language.
#include "extract/ConverterArguments.h"
#include "extract/ExtractionJob.h"
#include "extract/TrackSelection.h"

#include <gtest/gtest.h>

using namespace tonvale;

namespace {

QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

// Five audio tracks as a file with dubs has them: English, Japanese, French tagged in
// capitals, an untagged commentary and a regional English.
ExtractionSource film()
{
    return ExtractionSource{QStringLiteral("/m/Film.mkv"), 60, list({"1", "2", "3", "4", "5"}),
                            list({"aac", "ac3", "mp2", "aac", "aac"}), list({"eng", "jpn", "FRE", "", "en-US"}), {}};
}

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
    const Case cases[] = {
        {"nothing asked keeps everything", {}, list({"Film 1.aac", "Film 2.ac3", "Film 3.mp2", "Film 4.aac", "Film 5.aac"})},
        {"numbers keep their own names", {{2, 5}, {}}, list({"Film 2.ac3", "Film 5.aac"})},
        {"a number past the last keeps nothing of it", {{9}, {}}, {}},
        {"language in any case", {{}, list({"JPN", "fre"})}, list({"Film 2.ac3", "Film 3.mp2"})},
        {"und also keeps an untagged track", {{}, list({"und"})}, list({"Film 4.aac"})},
        {"a tag is compared whole", {{}, list({"en"})}, {}},
        {"a regional tag as written", {{}, list({"en-us"})}, list({"Film 5.aac"})},
        {"both lists must pass", {{1, 2, 3}, list({"jpn", "eng"})}, list({"Film 1.aac", "Film 2.ac3"})},
        {"both, nothing passes", {{1}, list({"jpn"})}, {}},
    };
    for (const Case &c : cases) {
        ExtractionJob::Namer namer(QStringLiteral("/o"), false);
        EXPECT_EQ(names(namer.next(c.selection.appliedTo(film()))), c.kept) << c.what;
    }
}

TEST(TrackSelection, NamesCarryTheLanguageWhereThereIsOne)
{
    struct Case {
        const char *tag;
        const char *part;
    };
    const Case cases[] = {
        {"jpn", "jpn"}, {"FRE", "fre"}, {"en-US", "en-us"}, {"a/b", "ab"}, {"pt_BR", "ptbr"},
        {"", ""}, {"und", ""}, {"UND", ""}, {"\u65e5\u672c", ""}, {"../x", "x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(languageNamePart(QString::fromUtf8(c.tag)), QString::fromUtf8(c.part)) << c.tag;

    // Kept tracks keep their numbers; the collision rule still applies to the base.
    ExtractionJob::Namer namer(QStringLiteral("/o"), ExtractionJob::Style{false, false, true});
    EXPECT_EQ(names(namer.next(TrackSelection{{2, 4, 5}, {}}.appliedTo(film()))),
              list({"Film 2.jpn.ac3", "Film 4.aac", "Film 5.en-us.aac"}));
    ExtractionSource namesake = film();
    namesake.filePath = QStringLiteral("/n/Film.mkv");
    EXPECT_EQ(names(namer.next(TrackSelection{{}, list({"jpn"})}.appliedTo(namesake))), list({"Film (2) 2.jpn.ac3"}));

    // In MP3 mode and in a single pass alike.
    ExtractionJob::Namer mp3(QStringLiteral("/o"), ExtractionJob::Style{true, true, true});
    const std::optional<ExtractionJob> job = mp3.next(TrackSelection{{}, list({"jpn", "und"})}.appliedTo(film()));
    EXPECT_EQ(names(job), list({"Film 2.jpn.mp3", "Film 4.mp3"}));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->arguments, list({"-i", "/m/Film.mkv", "-map", "0:2", "-c:a", "libmp3lame", "-y", "/o/Film 2.jpn.mp3",
                                    "-map", "0:4", "-c:a", "libmp3lame", "-y", "/o/Film 4.mp3"}));
}
