// Job lists: files without audio make no job, namesakes never share output names.
#include "extract/ExtractionJob.h"

#include "ExtractTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvale;

TEST(ExtractionJob, OneJobPerFileWithAudioAndNoSharedOutputs)
{
    // Builds a source whose stream ids run "1".."n", one per codec; an empty codec list gives a
    // file with no audio streams.
    auto source = [](const char *path, QStringList codecs, double duration = 2) {
        QStringList ids;
        for (qsizetype k = 0; k < codecs.size(); ++k)
            ids.append(QString::number(k + 1));
        return ExtractionSource{QString::fromUtf8(path), duration, ids, codecs};
    };
    // Traced: /a/Trip.mkv keeps "Trip", /b/Trip.mkv becomes "Trip (2)", /c/Trip.avi "Trip (3)"
    // since the extension is dropped, and /e's own "Trip (2)" becomes "Trip (2) (2)"; silent.mkv
    // makes no job.
    const QList<ExtractionSource> sources{
        source("/a/Trip.mkv", {QStringLiteral("aac"), QStringLiteral("ac3")}),
        source("/b/silent.mkv", {}),
        source("/b/Trip.mkv", {QStringLiteral("aac")}, 7.5),
        source("/c/Trip.avi", {QStringLiteral("mp3")}),
        source("/d/trip.mkv", {QStringLiteral("aac")}),
        source("/e/Trip (2).mp4", {QStringLiteral("aac")}),
    };
    // Catches anything printed while the list is built, checked empty below.
    test::CapturedOutput trace;
    const QList<ExtractionJob> jobs = ExtractionJob::collect(sources, QStringLiteral("/out"), ExtractionJob::Style{});

    // Six sources minus the one without audio leave five jobs.
    ASSERT_EQ(jobs.size(), 5);
    // Each output is the base name, a space, the 1-based track number, and the codec as extension.
    EXPECT_EQ(jobs.at(0).outputPaths,
              QStringList({QStringLiteral("/out/Trip 1.aac"), QStringLiteral("/out/Trip 2.ac3")}));
    EXPECT_EQ(jobs.at(1).filePath, QStringLiteral("/b/Trip.mkv"));
    EXPECT_DOUBLE_EQ(jobs.at(1).duration, 7.5);
    EXPECT_EQ(jobs.at(1).outputPaths, QStringList{QStringLiteral("/out/Trip (2) 1.aac")});
    EXPECT_EQ(jobs.at(2).outputPaths, QStringList{QStringLiteral("/out/Trip (3) 1.mp3")});
    // Names compare case-sensitively.
    EXPECT_EQ(jobs.at(3).outputPaths, QStringList{QStringLiteral("/out/trip 1.aac")});
    // A file really named like a renamed one does not take its name either.
    EXPECT_EQ(jobs.at(4).outputPaths, QStringList{QStringLiteral("/out/Trip (2) (2) 1.aac")});
    // The converter's argument list carries the input path second.
    EXPECT_EQ(jobs.at(1).arguments.at(1), QStringLiteral("/b/Trip.mkv"));
    EXPECT_EQ(trace.text(), QString()) << "job lists print nothing";

    // The jobs hold 2+1+1+1+1 = 6 outputs, so six after removing duplicates means no two jobs
    // share a name.
    QStringList all;
    for (const ExtractionJob &job : jobs)
        all.append(job.outputPaths);
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 6);

    // With the MP3 switch on, a source without audio still makes no job.
    EXPECT_TRUE(ExtractionJob::collect({source("/b/silent.mkv", {})}, QStringLiteral("/out"),
                                       ExtractionJob::Style{OutputChoice::fromMP3Switch(true)})
                    .isEmpty());
}

TEST(ExtractionJob, NamesAreKeptApartPerOutputFolder)
{
    // One aac stream whose output goes to the given subfolder of the output folder.
    auto source = [](const char *path, const char *subfolder) {
        ExtractionSource one{QString::fromUtf8(path), 2, {QStringLiteral("1")}, {QStringLiteral("aac")}};
        one.outputSubfolder = QString::fromUtf8(subfolder);
        return one;
    };
    const QList<ExtractionJob> jobs = ExtractionJob::collect(
        {source("/Show/Ep 1.mkv", ""), source("/Show/Season 1/Ep 1.mkv", "Season 1"),
         source("/Show/Season 2/Ep 1.mkv", "Season 2"), source("/Show/Season 1/x/Ep 1.mkv", "Season 1"),
         source("/Solo/Ep 1.mkv", ""), source("/Show/Season 1/Disc 2/Ep 1.mkv", "Season 1/Disc 2")},
        QStringLiteral("/out"), ExtractionJob::Style{OutputChoice::fromMP3Switch(false)});

    QStringList outputs;
    for (const ExtractionJob &job : jobs)
        outputs.append(job.outputPaths);
    // Names clash only within one folder: /Show and /Solo both write "Ep 1" to /out, and Season 1
    // and Season 1/x both write to Season 1, so each second one gets "(2)".
    EXPECT_EQ(outputs,
              QStringList({QStringLiteral("/out/Ep 1 1.aac"), QStringLiteral("/out/Season 1/Ep 1 1.aac"),
                           QStringLiteral("/out/Season 2/Ep 1 1.aac"), QStringLiteral("/out/Season 1/Ep 1 (2) 1.aac"),
                           QStringLiteral("/out/Ep 1 (2) 1.aac"), QStringLiteral("/out/Season 1/Disc 2/Ep 1 1.aac")}));
    // The last converter argument is the output path, subfolder included.
    EXPECT_EQ(jobs.at(1).arguments.last(), QStringLiteral("/out/Season 1/Ep 1 1.aac"));
}
