// Splitting at chapters without running the converter: where the pieces are cut and
// what is said about chapters out of order, the names of the pieces; and, with the
// real converter, that the one run's position follows the file, not a piece.
#include "extract/ChapterSplit.h"
#include "extract/ExtractionJob.h"
#include "probe/FileProbe.h"
#include "probe/FileRow.h"

#include "ExtractTestSupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tonvale;

namespace {

using Kind = ChapterNote::Kind;

struct PlanCase {
    const char *what;
    QList<Chapter> chapters;
    double startTime;
    double duration;
    QList<ChapterPiece> pieces;
    QList<ChapterNote> notes;
};

Chapter titled(double start, double end, const char *title)
{
    return {start, end, QString::fromUtf8(title)};
}

} // namespace

// The cut times in the expected pieces are on the converter's clock, that is chapter time minus
// startTime. The pieces are numbered from 1 in time order. Notes name chapters by their place in
// the input list, counted from 1.
TEST(ChapterPlan, PiecesCoverTheTrackInTimeOrder)
{
    // An empty bound marks a piece that runs to the track's edge. The first piece never has a
    // start and the last never has an end, so together the pieces cover the whole track whatever
    // the chapters say.
    const std::optional<double> open;
    // Worked example for the case with the "lead" chapter. With startTime 1, "lead" runs from 0.5
    // to 1 and ends where the track begins, so it gives no piece. A (1 to 5) and B (3 to 5)
    // overlap, which gives the note Overlap 2, 3, because they are the second and third chapters
    // in the list. A is cut where B starts: 3 - 1 = 2.
    const PlanCase cases[] = {
        {"late start and early end: the first and last pieces reach the track's ends",
         {titled(0.25, 2, "A"), titled(2, 4.5, "B"), titled(4.5, 7.5, "C")},
         0,
         8,
         {{1, QStringLiteral("A"), open, 2}, {2, QStringLiteral("B"), 2, 4.5}, {3, QStringLiteral("C"), 4.5, open}},
         {}},
        {"a chapter of no length is skipped and the rest numbered on",
         {titled(0, 2, "A"), titled(2, 5, "B"), titled(3, 3, "marker"), titled(5, 8, "C")},
         0,
         8,
         {{1, QStringLiteral("A"), open, 2}, {2, QStringLiteral("B"), 2, 5}, {3, QStringLiteral("C"), 5, open}},
         {}},
        {"a gap between chapters stays with the earlier piece",
         {titled(0, 2, "A"), titled(3, 8, "B")},
         0,
         8,
         {{1, QStringLiteral("A"), open, 3}, {2, QStringLiteral("B"), 3, open}},
         {}},
        {"overlapping chapters are cut where the next starts",
         {titled(0, 4, "A"), titled(3, 8, "B")},
         0,
         8,
         {{1, QStringLiteral("A"), open, 3}, {2, QStringLiteral("B"), 3, open}},
         {{Kind::Overlap, 1, 2}}},
        {"chapters out of order keep their own numbers in what is said",
         {titled(3, 8, "B"), titled(0, 3, "A")},
         0,
         8,
         {{1, QStringLiteral("A"), open, 3}, {2, QStringLiteral("B"), 3, open}},
         {{Kind::OutOfOrder, 0, 0}}},
        {"two chapters that start together (MP4's chapter of no length): the later is kept",
         {titled(0, 4, "A"), titled(4, 8, "marker"), titled(4, 8, "B")},
         0,
         8,
         {{1, QStringLiteral("A"), open, 4}, {2, QStringLiteral("B"), 4, open}},
         {}},
        {"a chapter after the end is left out and said",
         {titled(0, 5, "A"), titled(5, 8, "B"), titled(9, 10, "C")},
         0,
         8,
         {{1, QStringLiteral("A"), open, 5}, {2, QStringLiteral("B"), 5, open}},
         {{Kind::PastEnd, 3, 0}}},
        {"the container's start moves the cuts onto the converter's time",
         {titled(1, 3, "A"), {3, 5, std::nullopt}},
         1,
         4,
         {{1, QStringLiteral("A"), open, 2}, {2, std::nullopt, 2, open}},
         {}},
        {"a chapter before one that starts with the track gives no piece",
         {titled(0.5, 1, "lead"), titled(1, 5, "A"), titled(3, 5, "B")},
         1,
         4,
         {{1, QStringLiteral("A"), open, 2}, {2, QStringLiteral("B"), 2, open}},
         {{Kind::Overlap, 2, 3}}},
        {"one chapter: one piece, the whole track",
         {titled(2, 3, "A")},
         0,
         8,
         {{1, QStringLiteral("A"), open, open}},
         {}},
        {"only chapters of no length: nothing to split at", {titled(2, 2, "A"), titled(5, 4, "B")}, 0, 8, {}, {}},
        {"no chapters", {}, 0, 8, {}, {}},
    };
    // Each case runs the planner on its own, so the order of the cases does not matter.
    for (const PlanCase &c : cases) {
        // Tags any failure with the case's description, so the failing row of the table can be
        // found.
        SCOPED_TRACE(c.what);
        // The planner gets the chapters as the container reports them, together with the track's
        // start and duration. It alone moves the cuts onto the converter's time.
        const ChapterPlan plan = ChapterPlan::of(c.chapters, c.startTime, c.duration);
        EXPECT_EQ(plan.pieces, c.pieces);
        EXPECT_EQ(plan.notes, c.notes);
    }
    // The note's text quotes both chapter numbers and says where the first chapter is cut.
    EXPECT_EQ((ChapterNote{Kind::Overlap, 1, 2}.text()),
              QStringLiteral("chapter 1 overlaps chapter 2; it is cut where 2 starts"));
}

// The piece number is zero-padded to at least two digits, or to as many digits as the piece count
// has. For example, 100 pieces have three digits, so piece 7 becomes "007".
TEST(ChapterPlan, NumbersHaveTwoDigitsOrAsManyAsTheCount)
{
    // Only the size of the piece list matters to numberText here, so default-constructed pieces
    // are enough.
    const auto numberOf = [](int count, int number) {
        ChapterPlan plan;
        plan.pieces.resize(count);
        return plan.numberText(number);
    };
    EXPECT_EQ(numberOf(3, 1), QStringLiteral("01"));
    EXPECT_EQ(numberOf(99, 99), QStringLiteral("99"));
    EXPECT_EQ(numberOf(100, 7), QStringLiteral("007"));
    EXPECT_EQ(numberOf(1000, 42), QStringLiteral("0042"));
}

// Names follow "<base> <stream position> - <number> <title>[.<language>].<extension>". The title
// part and the space before it are left out when there is no usable title.
TEST(ChapterSplit, NamesCarryTheCleanedTitleWithinTheLimit)
{
    struct Case {
        const char *what;
        std::optional<QString> title;
        const char *language;
        QString name;
    };
    const QString base = QStringLiteral("Concert");
    // A base name that leaves 40 bytes for a title in "<base> 1 - 01 <title>.flac".
    const QString longBase = QString(255 - 40 - int(qstrlen(" 1 - 01 .flac")), QLatin1Char('b'));
    // Non-ASCII letters and CJK characters pass through unchanged. Only control characters and
    // white space are rewritten.
    const QString nonAscii = QStringLiteral("Élan – 舞曲");
    // Trace of the third case. The tab, \x01 and the trailing \n become dashes first. Then the
    // leading space is trimmed and the two no-break spaces become one space, which gives "Act-One
    // - and Two-". A title that is only white space, including U+3000, counts as no title.
    const Case cases[] = {
        {"a plain title", QStringLiteral("Opening"), "", QStringLiteral("Concert 1 - 01 Opening.flac")},
        {"a slash", QStringLiteral("Act/Two"), "", QStringLiteral("Concert 1 - 01 Act-Two.flac")},
        {"control characters, then white space", QStringLiteral(" Act\tOne \x01 and\u00a0\u00a0 Two\n"), "",
         QStringLiteral("Concert 1 - 01 Act-One - and Two-.flac")},
        {"non-ASCII kept", nonAscii, "", QStringLiteral("Concert 1 - 01 ") + nonAscii + QStringLiteral(".flac")},
        {"no title", std::nullopt, "", QStringLiteral("Concert 1 - 01.flac")},
        {"an empty title", QString(), "", QStringLiteral("Concert 1 - 01.flac")},
        {"a title of white space", QStringLiteral(" \u3000 "), "", QStringLiteral("Concert 1 - 01.flac")},
        {"with a language", QStringLiteral("Opening"), "jpn", QStringLiteral("Concert 1 - 01 Opening.jpn.flac")},
    };
    // Every name here uses the base "Concert", stream position 1 and number "01". Only the title
    // and the language vary.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChapterSplit::pieceName(base, 1, QStringLiteral("01"), c.title, QString::fromUtf8(c.language),
                                          QStringLiteral("flac")),
                  c.name);
    }

    // Cut to fit 255 bytes, never inside a character: 13 three-byte characters and
    // "é" (two bytes, one more than the room left) fill 39 of the 40 bytes.
    const QString wide = QString(13, QChar(0x821e)) + QStringLiteral("é") + QStringLiteral("tail");
    // longBase leaves 40 bytes for the title. 13 × 3 = 39 bytes are used, and "é" would need 2
    // more, so it is dropped along with everything after it.
    const QString cut = ChapterSplit::pieceName(longBase, 1, QStringLiteral("01"), wide, {}, QStringLiteral("flac"));
    EXPECT_EQ(cut, longBase + QStringLiteral(" 1 - 01 ") + QString(13, QChar(0x821e)) + QStringLiteral(".flac"));
    // The limit is counted in UTF-8 bytes, not in QString characters.
    EXPECT_LE(cut.toUtf8().size(), 255);
    // A letter and its combining accent stay together: the cut goes before both.
    const QString combining = QString(38, QLatin1Char('x')) + QStringLiteral("e\u0301");
    EXPECT_EQ(ChapterSplit::pieceName(longBase, 1, QStringLiteral("01"), combining, {}, QStringLiteral("flac")),
              longBase + QStringLiteral(" 1 - 01 ") + QString(38, QLatin1Char('x')) + QStringLiteral(".flac"));
    // A cut that ends in white space drops it; no room at all drops the title.
    EXPECT_EQ(ChapterSplit::pieceName(longBase, 1, QStringLiteral("01"),
                                      QString(39, QLatin1Char('y')) + QStringLiteral(" zz"), {},
                                      QStringLiteral("flac")),
              longBase + QStringLiteral(" 1 - 01 ") + QString(39, QLatin1Char('y')) + QStringLiteral(".flac"));
    // This base fills exactly 255 bytes with " 1 - 01.flac". Even the space before a title does
    // not fit, so the title is dropped whole.
    const QString fullBase = QString(255 - int(qstrlen(" 1 - 01.flac")), QLatin1Char('b'));
    EXPECT_EQ(ChapterSplit::pieceName(fullBase, 1, QStringLiteral("01"), QStringLiteral("Opening"), {},
                                      QStringLiteral("flac")),
              fullBase + QStringLiteral(" 1 - 01.flac"));
}

// Runs the real converter on a fixture, so this test depends on the built binary and the
// chapters/Concert.mkv fixture.
TEST(ChapterSplit, OneReadingWhoseTimeFollowsTheFile)
{
    // The converter says the furthest time it wrote; every piece starts again at zero,
    // so without the file's own position that would be the longest piece's length.
    ExtractionSource source = ExtractionSource::fromRow(
        FileRow::fromProbe(FileProbe(test::fixture(QStringLiteral("chapters/Concert.mkv")))));
    ASSERT_EQ(source.chapters.size(), 5);
    // The outputs go to a scratch folder that is removed when the test ends.
    QTemporaryDir dir;
    // Both an encoded format and a stream copy must come out as one job.
    for (const OutputFormat::Id format : {OutputFormat::Id::FLAC, OutputFormat::Id::Copy}) {
        const QList<ExtractionJob> jobs = ExtractionJob::collect(
            {source}, dir.path(), ExtractionJob::Style{OutputChoice{format, std::nullopt, false, true}});
        // All tracks and pieces of one file become a single job.
        ASSERT_EQ(jobs.size(), 1);
        const ExtractionJob &job = jobs.first();
        EXPECT_EQ(job.arguments.count(QStringLiteral("-i")), 1) << "the input is read once";
        EXPECT_EQ(job.outputPaths.size(), 4 * 4) << "four tracks of four pieces";
        // The job's duration is the whole file's duration, so progress is measured against the
        // file and not against one piece.
        EXPECT_DOUBLE_EQ(job.duration, source.duration);

        QProcess converter;
        // -nostdin keeps the converter from reading the terminal while it runs.
        converter.start(test::realFfmpeg(), QStringList{QStringLiteral("-nostdin")} + job.arguments);
        // The run is allowed up to 60 seconds. A non-zero exit prints the converter's standard
        // error as the failure message.
        ASSERT_TRUE(converter.waitForFinished(60000));
        ASSERT_EQ(converter.exitCode(), 0) << converter.readAllStandardError().toStdString();
        const QString said = QString::fromUtf8(converter.readAllStandardError());
        // Matches each progress stamp "time=HH:MM:SS.ss".
        const QRegularExpression time(QStringLiteral("time=(\\d+):(\\d+):(\\d+\\.\\d+)"));
        double last = 0;
        // Only the last stamp is kept. For example, "time=00:01:02.50" gives 0 × 3600 + 1 × 60 +
        // 2.5 = 62.5 seconds.
        for (auto match = time.globalMatch(said); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            last = found.captured(1).toDouble() * 3600 + found.captured(2).toDouble() * 60
                + found.captured(3).toDouble();
        }
        // The last stamp must reach the file's duration to within a tenth of a second.
        EXPECT_NEAR(last, source.duration, 0.1) << said.toStdString();
    }
}
