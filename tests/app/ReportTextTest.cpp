// Tests of ReportText: a table of reports and the alert each one gives.
#include "ReportTextTest.h"

#include "app/ReportText.h"
#include "tools/FileName.h"

#include <QTest>

namespace tonvale {

namespace {

using Kind = ExtractionFailure::Kind;
using FailedJob = ExtractionReport::FailedJob;

// The output folder most rows share; its path appears as it is in the expected messages.
const QString folder = QStringLiteral("/media/out/Extracted Audio Files");
// Ends every run report text that carries it; the intake texts use a different spacing, defined in
// intakeReport_data, so the two must not be swapped.
const QString questions = QStringLiteral("\n\nQuestions?: support@tonvale.org");

// Builds a report from the run's folder, written files and failed jobs; every other field keeps
// the value a default-constructed ExtractionReport gives it.
ExtractionReport finished(const QString &outputFolder, const QStringList &written, const QList<FailedJob> &failed)
{
    ExtractionReport report;
    report.outputFolder = outputFolder;
    report.writtenFiles = written;
    report.failedJobs = failed;
    return report;
}

// A cancelled run here always uses the shared folder and has written nothing; only its failures
// vary from row to row.
ExtractionReport cancelled(const QList<FailedJob> &failed)
{
    ExtractionReport report = finished(folder, {}, failed);
    report.cancelled = true;
    return report;
}

// A failure whose job is the output folder itself, of the kind CouldNotRemoveFolder naming that
// folder, with no converter lines.
FailedJob folderNotRemoved()
{
    return {folder, {Kind::CouldNotRemoveFolder, folder}, {}};
}

} // namespace

// Each row gives ofRun a report and whether the folder is left behind, and states whether an alert
// comes and what each of its parts must say.
void ReportTextTest::runReport_data()
{
    QTest::addColumn<ExtractionReport>("report");
    QTest::addColumn<bool>("folderLeftBehind");
    QTest::addColumn<bool>("alert");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("informativeText");
    QTest::addColumn<QString>("detailedText");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("offersShowInFinder");
    // The icon is compared as an int, so the column needs no registered type for ReportText::Icon;
    // runReport converts the result the same way.
    const int information = int(ReportText::Icon::information);
    const int warning = int(ReportText::Icon::warning);

    // The "1 file(s)" does not come from the report: it is the file count runReport passes to
    // ofRun; the "1 track(s)" is the one written file.
    QTest::newRow("every job written") << finished(folder, {folder + QStringLiteral("/Trip 1.aac")}, {}) << true << true
                                       << QStringLiteral(
                                              "Audio File(s) extracted sucessfully:\n/media/out/Extracted Audio Files")
                                       << QStringLiteral("1 track(s) from 1 file(s) written.") + questions << QString()
                                       << information << true;

    // Tracks loudness normalisation held back, with the level each reached, and those
    // it could not measure, named under the count.
    ExtractionReport normalised = finished(folder,
                                           {folder + QStringLiteral("/Peaky 1.flac"),
                                            folder + QStringLiteral("/Peaky 2.flac"),
                                            folder + QStringLiteral("/Quiet 1.flac")},
                                           {});
    // The first number of each note is not shown in the expected text; only the level reached is,
    // to one decimal place with a true minus sign, so −22.74 becomes −22.7, and a track with no
    // level is listed apart by its name alone.
    normalised.loudnessNotes = {
        {folder + QStringLiteral("/Peaky 1.flac"), {-4.2, LoudnessGain::Limit::Peak, -22.74}},
        {folder + QStringLiteral("/Peaky 2.flac"), {1.5, LoudnessGain::Limit::Peak, -18.0}},
        {folder + QStringLiteral("/Quiet 1.flac"), {0, LoudnessGain::Limit::Unmeasured, std::nullopt}}};
    // Tracks are named by file name only, without their folder, and the count of written tracks
    // still leads the text.
    QTest::newRow("tracks held back by their peaks")
        << normalised << true << true
        << QStringLiteral("Audio File(s) extracted sucessfully:\n/media/out/Extracted Audio Files")
        << QStringLiteral("3 track(s) from 1 file(s) written.\n\n"
                          "2 track(s) as loud as they can be without clipping, below the loudness chosen:\n"
                          "Peaky 1.flac: \u221222.7 LUFS\nPeaky 2.flac: \u221218.0 LUFS\n\n"
                          "1 track(s) too quiet to measure, left as they were:\nQuiet 1.flac")
            + questions
        << QString() << information << true;

    // The summary line takes only the converter's last line, while the detailed text gives the
    // source path, the exit status and every line. Once a job has failed, the message counts the
    // written files (2 here) instead of saying the extraction succeeded.
    QTest::newRow("a failed job named with the converter's last complaint")
        << finished(folder, {folder + QStringLiteral("/Trip 1.aac"), folder + QStringLiteral("/Trip 2.ac3")},
                    {{QStringLiteral("/media/in/Broken.mkv"),
                      {Kind::ExitStatus, {}, {}, 1},
                      {QStringLiteral("[aac] channel element 3.2 is not allocated"),
                       QStringLiteral("Error while decoding stream #0:1")}}})
        << true << true << QStringLiteral("2 audio file(s) extracted to:\n/media/out/Extracted Audio Files")
        << QStringLiteral("These file(s) could not be converted:\nBroken.mkv: Error while decoding stream #0:1\n"
                          "The tracks of these file(s) were not written.")
            + questions
        << QStringLiteral("/media/in/Broken.mkv\nThe converter exited with status 1.\n"
                          "[aac] channel element 3.2 is not allocated\nError while decoding stream #0:1")
        << warning << true;

    // Jobs are listed in the order given. A Killed job with no converter lines is named by its
    // reason, while OutputEmpty uses its last line in the summary and names the empty file in the
    // details. The fourth member of a job holds the files that could not be removed, listed by
    // name; the detail blocks are parted by a blank line.
    QTest::newRow("a silent failure named with the reason, in job order, with what is left")
        << finished(folder, {},
                    {{QStringLiteral("/media/in/Cut.mkv"),
                      {Kind::Killed},
                      {},
                      {folder + QStringLiteral("/Cut 1.aac"), folder + QStringLiteral("/Cut 2.ac3")}},
                     {QStringLiteral("/media/in/Gone.mkv"),
                      {Kind::OutputEmpty, folder + QStringLiteral("/Gone 1.aac")},
                      {QStringLiteral("Output file is empty, nothing was encoded")}}})
        << true << true << QStringLiteral("0 audio file(s) extracted to:\n/media/out/Extracted Audio Files")
        << QStringLiteral("These file(s) could not be converted:\n"
                          "Cut.mkv: The converter was stopped by a signal before it finished.\n"
                          "Gone.mkv: Output file is empty, nothing was encoded\n"
                          "The tracks of these file(s) were not written; these incomplete file(s) could not be "
                          "removed:\nCut 1.aac\nCut 2.ac3")
            + questions
        << QStringLiteral("/media/in/Cut.mkv\nThe converter was stopped by a signal before it finished.\n\n"
                          "/media/in/Gone.mkv\n"
                          "The converter left \"/media/out/Extracted Audio Files/Gone 1.aac\" empty.\n"
                          "Output file is empty, nothing was encoded")
        << warning << true;

    // The window shows a name that is not UTF-8 with U+FFFD where the bytes are, in
    // every part of the alert, the converter's lines included.
    QTest::newRow("names that are not UTF-8")
        << finished(FileName::fromBytes("/media/out/Caf\xe9"), {},
                    {{FileName::fromBytes("/media/in/R\xe9sum\xe9.mkv"),
                      {Kind::ExitStatus, {}, {}, 1},
                      {FileName::fromBytes("/media/in/R\xe9sum\xe9.mkv: Invalid data found")},
                      {FileName::fromBytes("/media/out/Caf\xe9/R\xe9sum\xe9 1.aac")}}})
        << true << true << QStringLiteral("0 audio file(s) extracted to:\n/media/out/Caf\uFFFD")
        << QStringLiteral("These file(s) could not be converted:\n"
                          "R\uFFFDsum\uFFFD.mkv: /media/in/R\uFFFDsum\uFFFD.mkv: Invalid data found\n"
                          "The tracks of these file(s) were not written; these incomplete file(s) could not be "
                          "removed:\nR\uFFFDsum\uFFFD 1.aac")
            + questions
        << QStringLiteral("/media/in/R\uFFFDsum\uFFFD.mkv\nThe converter exited with status 1.\n"
                          "/media/in/R\uFFFDsum\uFFFD.mkv: Invalid data found")
        << warning << true;

    // A setup error means the run never began: nothing written and no failed job.
    ExtractionReport notStarted = finished(folder, {}, {});
    notStarted.setupError = ExtractionFailure{Kind::ConverterNotFound, QStringLiteral("creator"),
                                              QStringLiteral("/opt/tonvale/resources")};
    // No folder was left behind, so there is nothing to show; the text names the converter and the
    // folder it was looked for in.
    QTest::newRow("a run that could not start")
        << notStarted << false << true << QStringLiteral("No audio was extracted.")
        << QStringLiteral("The converter \"creator\" was not found in /opt/tonvale/resources.") + questions << QString()
        << warning << false;

    // A cancel says so, and stays true when a replaced folder was put back or could not be.
    const QString nothingKept = QStringLiteral("Cancelled: nothing was kept");
    // Given when nothing of a cancelled run remains: the folder's path is shown, with no contact
    // line.
    const QString nothingAt = QStringLiteral("No file of this run was kept at:\n/media/out/Extracted Audio Files");
    QTest::newRow("cancelled, the folder removed")
        << cancelled({}) << false << true << nothingKept << nothingAt << QString() << information << false;
    // The same failure as in the next row, but with the folder said to be left behind: now a
    // warning that names it.
    QTest::newRow("cancelled, the folder could not be removed")
        << cancelled({folderNotRemoved()}) << true << true
        << QStringLiteral("The folder of the cancelled extraction could not be removed:\n"
                          "/media/out/Extracted Audio Files")
        << QStringLiteral("Could not remove the folder \"/media/out/Extracted Audio Files\" with everything in it.")
            + questions
        << QString() << warning << false;
    // With the failure present but folderLeftBehind false, the text is that of a removed folder:
    // the flag, not the failure, decides.
    QTest::newRow("cancelled, the folder said to stay but gone since")
        << cancelled({folderNotRemoved()}) << false << true << nothingKept << nothingAt << QString() << information
        << false;
    // A job stopped by the cancel is not reported as a failure; the text is the same as for a
    // plain cancel.
    QTest::newRow("cancelled, a job was stopped")
        << cancelled({{QStringLiteral("/media/in/Trip.mkv"), {Kind::Killed}, {}}}) << false << true << nothingKept
        << nothingAt << QString() << information << false;
    ExtractionReport putBack = cancelled({{QStringLiteral("/media/in/Trip.mkv"), {Kind::Killed}, {}}});
    // PutBack states the old folder's fate; the text says it is back without naming any path.
    putBack.replaced = ExtractionReport::Replaced{QStringLiteral("/media/out/.x.replaced-1"),
                                                  ExtractionReport::Replaced::Fate::PutBack};
    QTest::newRow("cancelled, the replaced folder put back")
        << putBack << true << true << nothingKept
        << QStringLiteral("No file of this run was kept. The old folder is back in its place, as it was.") << QString()
        << information << false;
    // The failure names both the folder and the place the old one is kept at, and the text quotes
    // both.
    ExtractionReport notPutBack = cancelled(
        {{folder, {Kind::CouldNotPutBack, folder, QStringLiteral("/media/out/.x.replaced-1")}, {}}});
    // No fate is given here, so the Replaced record keeps its default fate; the CouldNotPutBack
    // failure is what the text reports.
    notPutBack.replaced = ExtractionReport::Replaced{QStringLiteral("/media/out/.x.replaced-1")};
    QTest::newRow("cancelled, the replaced folder not put back")
        << notPutBack << false << true << nothingKept
        << QStringLiteral("The replaced \"/media/out/Extracted Audio Files\" could not be put back; it is kept as "
                          "\"/media/out/.x.replaced-1\".")
            + questions
        << QString() << warning << false;
}

void ReportTextTest::runReport()
{
    QFETCH(ExtractionReport, report);
    QFETCH(bool, folderLeftBehind);
    QFETCH(bool, alert);
    // Every run of the table gave the runner one file.
    const std::optional<ReportText> text = ReportText::ofRun(report, folderLeftBehind, {1, {}});
    // When no alert is expected there is nothing more to compare.
    QCOMPARE(text.has_value(), alert);
    if (!text)
        return;
    // QTEST compares each part with the column of that name in the current row.
    QTEST(text->message, "message");
    QTEST(text->informativeText, "informativeText");
    QTEST(text->detailedText, "detailedText");
    QTEST(int(text->icon), "icon");
    QTEST(text->offersShowInFinder, "offersShowInFinder");
}

// Retry is wanted only when a file's own job failed and the run was not cancelled.
void ReportTextTest::retryIsOfferedOnlyForFilesThatFailed_data()
{
    QTest::addColumn<ExtractionReport>("report");
    QTest::addColumn<bool>("offersRetry");
    // A job that ended with exit status 1 and left no converter lines.
    const FailedJob broken{QStringLiteral("/media/in/Broken.mkv"), {Kind::ExitStatus, {}, {}, 1}, {}};
    QTest::newRow("a file failed") << finished(folder, {folder + QStringLiteral("/Trip 1.aac")}, {broken}) << true;
    QTest::newRow("every file written") << finished(folder, {folder + QStringLiteral("/Trip 1.aac")}, {}) << false;
    // Nothing to run again: the failure is the folder's, not a file's.
    QTest::newRow("only the old folder not put back") << finished(
        folder, {}, {{folder, {Kind::CouldNotPutBack, folder, QStringLiteral("/media/out/.x.replaced-1")}, {}}})
                                                      << false;
    // A failure inside a cancelled run offers no retry.
    QTest::newRow("cancelled after a failure") << cancelled({broken}) << false;
}

void ReportTextTest::retryIsOfferedOnlyForFilesThatFailed()
{
    QFETCH(ExtractionReport, report);
    // Two files given and none left out; each row must still produce an alert.
    const std::optional<ReportText> text = ReportText::ofRun(report, false, {2, {}});
    QVERIFY(text);
    QTEST(text->offersRetry, "offersRetry");
}

// The file count and the files left out reach ofRun through its third argument, not the report.
void ReportTextTest::runReportCountsAndNamesTheFilesLeftOut_data()
{
    QTest::addColumn<ExtractionReport>("report");
    QTest::addColumn<int>("files");
    QTest::addColumn<QStringList>("unchosen");
    QTest::addColumn<QString>("informativeText");

    // Three tracks from what the runner calls two files: the count of 2 is passed in, not worked
    // out from these paths.
    const QStringList three{folder + QStringLiteral("/Trip 1.aac"), folder + QStringLiteral("/Trip 2.ac3"),
                            folder + QStringLiteral("/Memo 1.mp3")};
    QTest::newRow("tracks and files counted") << finished(folder, three, {}) << 2 << QStringList()
                                              << QStringLiteral("3 track(s) from 2 file(s) written.") + questions;
    ExtractionReport trashed = finished(folder, three, {});
    // The MovedToTrash fate adds a closing sentence after the list of files left out.
    trashed.replaced = ExtractionReport::Replaced{QStringLiteral("/media/out/.x.replaced-1"),
                                                  ExtractionReport::Replaced::Fate::MovedToTrash};
    // Files left out are named by their last path part, joined by ", " in list order; a byte that
    // is not UTF-8 shows as U+FFFD.
    QTest::newRow("files left out named, in list order, before the old folder's fate")
        << trashed << 2
        << QStringList{QStringLiteral("/media/in/Dub.mp4"), FileName::fromBytes("/media/in/Caf\xe9.mkv")}
        << QStringLiteral("3 track(s) from 2 file(s) written.\n\nSkipped, no track chosen: Dub.mp4, Caf\uFFFD.mkv"
                          "\n\nThe old folder was moved to the Trash.")
            + questions;
    // Beside a failure, the line of files left out follows the failure block after a blank line.
    QTest::newRow("files left out named beside failures too")
        << finished(folder, {}, {{QStringLiteral("/media/in/Cut.mkv"), {Kind::Killed}, {}}}) << 1
        << QStringList{QStringLiteral("/media/in/Dub.mp4")}
        << QStringLiteral("These file(s) could not be converted:\n"
                          "Cut.mkv: The converter was stopped by a signal before it finished.\n"
                          "The tracks of these file(s) were not written.\n\n"
                          "Skipped, no track chosen: Dub.mp4")
            + questions;
}

void ReportTextTest::runReportCountsAndNamesTheFilesLeftOut()
{
    QFETCH(ExtractionReport, report);
    QFETCH(int, files);
    QFETCH(QStringList, unchosen);
    // The folder is said to be left behind, and the message's first line depends only on whether
    // any job failed.
    const std::optional<ReportText> text = ReportText::ofRun(report, true, {files, unchosen});
    QVERIFY(text);
    // The first line stays the same whatever follows it.
    QVERIFY(text->message.startsWith(report.failedJobs.isEmpty()
                                         ? QStringLiteral("Audio File(s) extracted sucessfully:\n")
                                         : QStringLiteral("0 audio file(s) extracted to:\n")));
    QTEST(text->informativeText, "informativeText");
}

// Each row gives ofIntake the refused names and what the folder walk skipped; an empty message
// means no alert at all.
void ReportTextTest::intakeReport_data()
{
    QTest::addColumn<QStringList>("refusedNames");
    QTest::addColumn<int>("withoutAudio");
    QTest::addColumn<QStringList>("foldersWithoutAudio");
    QTest::addColumn<QStringList>("unreadableFolders");
    QTest::addColumn<QString>("message"); // empty: no alert
    QTest::addColumn<QString>("informativeText");

    // The two headings: refused files take the first, skips inside folders alone take the second.
    const QString refused = QStringLiteral("Tonvale not able to open these file(s):");
    const QString inFolders = QStringLiteral("Not every file inside the folders was added:");
    const QString questions = QStringLiteral("\n\nQuestions? : support@tonvale.org");
    const QStringList none;
    // Nothing refused and nothing skipped gives no alert.
    QTest::newRow("every file taken") << none << 0 << none << none << QString() << QString();
    // Refused names are joined by ", " in the order given, and the heading says they could not be
    // opened.
    QTest::newRow("the refused names in the order given")
        << QStringList{QStringLiteral("notes.txt"), QStringLiteral("movie.VOB")} << 0 << none << none << refused
        << QStringLiteral("notes.txt, movie.VOB") + questions;
    // With one folder the skip line names it; with several, as in the next row, it says "in the
    // folders" and gives only the total.
    QTest::newRow("files without audio in one folder: one line")
        << none << 3 << QStringList{QStringLiteral("Show")} << none << inFolders
        << QStringLiteral("Skipped 3 file(s) without audio in Show.") + questions;
    QTest::newRow("in several folders") << none << 4 << QStringList{QStringLiteral("Show"), QStringLiteral("Course")}
                                        << none << inFolders
                                        << QStringLiteral("Skipped 4 file(s) without audio in the folders.")
            + questions;
    // The refused heading wins when there is more than one kind. The lines follow in this order,
    // parted by single newlines: names, unreadable folders, then skips; a folder name that is not
    // UTF-8 shows U+FFFD.
    QTest::newRow("all three, names not UTF-8 shown readably")
        << QStringList{QStringLiteral("notes.txt")} << 1 << QStringList{QStringLiteral("Show")}
        << QStringList{QStringLiteral("Show/Locked"), FileName::fromBytes("Show/caf\xe9")} << refused
        << QStringLiteral("notes.txt\nThese folders could not be read: Show/Locked, Show/caf\uFFFD\n"
                          "Skipped 1 file(s) without audio in Show.")
            + questions;
}

// Every intake alert in the table has no details, no icon and no offer to show a folder; only the
// message and informative text vary.
void ReportTextTest::intakeReport()
{
    QFETCH(QStringList, refusedNames);
    QFETCH(int, withoutAudio);
    QFETCH(QStringList, foldersWithoutAudio);
    QFETCH(QStringList, unreadableFolders);
    QFETCH(QString, message);
    // The second argument gathers the count without audio, the folders they were in and the
    // folders that could not be read.
    const std::optional<ReportText> text = ReportText::ofIntake(refusedNames,
                                                                {withoutAudio, foldersWithoutAudio, unreadableFolders});
    QCOMPARE(text.has_value(), !message.isEmpty());
    if (!text)
        return;
    QCOMPARE(text->message, message);
    QTEST(text->informativeText, "informativeText");
    QCOMPARE(text->detailedText, QString());
    QCOMPARE(text->icon, ReportText::Icon::none);
    QVERIFY(!text->offersShowInFinder);
}

void ReportTextTest::intakeDetailsGiveEachRefusedFileItsReason()
{
    using Refusal = Intake::Refusal;
    // One name for each of the six kinds of refusal, in the same order as the reasons below.
    const QStringList names{QStringLiteral("movie.VOB"), QStringLiteral("x.mkv"),     QStringLiteral("y.mkv"),
                            QStringLiteral("z.bin"),     QStringLiteral("notes.txt"), QStringLiteral("locked.mp4")};
    // refusalReason takes the kind, the extension and the probe's message; each kind uses at most
    // one of the last two.
    const QStringList reasons{ReportText::refusalReason(Refusal::refusedExtension, QStringLiteral("VOB"), {}),
                              ReportText::refusalReason(Refusal::probeReportedError, {}, QStringLiteral("Bad data")),
                              ReportText::refusalReason(Refusal::probeFailed, {}, QStringLiteral("timed out")),
                              ReportText::refusalReason(Refusal::noStreams, {}, {}),
                              ReportText::refusalReason(Refusal::notMedia, {}, {}),
                              ReportText::refusalReason(Refusal::encrypted, {}, {})};
    // The reasons pair with the names by position.
    const std::optional<ReportText> text = ReportText::ofIntake(names, {}, reasons);
    QVERIFY(text);
    // The first lines stay as they are; the details come beside them.
    QCOMPARE(text->message, QStringLiteral("Tonvale not able to open these file(s):"));
    QCOMPARE(text->informativeText,
             QStringLiteral("movie.VOB, x.mkv, y.mkv, z.bin, notes.txt, locked.mp4\n\n"
                            "Questions? : support@tonvale.org"));
    // Each detail line is "name: reason". The extension is given with a leading dot, a reported
    // probe error follows a colon, and a probe that failed gives its message in parentheses.
    QCOMPARE(text->detailedText,
             QStringLiteral("movie.VOB: files with the extension .VOB are not accepted\n"
                            "x.mkv: the file could not be read: Bad data\n"
                            "y.mkv: the file could not be examined (timed out)\n"
                            "z.bin: no audio or video was found in it\n"
                            "notes.txt: it is not a media file\n"
                            "locked.mp4: its content is encrypted"));
    // Without reasons, as for files found in folders only, there are no details.
    QCOMPARE(ReportText::ofIntake(names, {})->detailedText, QString());
}

// Each row gives a refused path, whether its name was lost in decoding, and the text the alert
// shows for it.
void ReportTextTest::refusedName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("nameLostInDecoding");
    QTest::addColumn<QString>("shown");

    // Only the last part of the path is shown.
    QTest::newRow("the last part of the path")
        << QStringLiteral("/media/in/notes.txt") << false << QStringLiteral("notes.txt");
    QTest::newRow("a name that is not UTF-8")
        << FileName::fromBytes("/media/in/caf\xe9.txt") << false << QStringLiteral("caf\uFFFD.txt");
    // When the name was lost in decoding, an explanation follows the name in parentheses, even
    // though the name itself already holds U+FFFD.
    QTest::newRow("a name lost in decoding says why")
        << QStringLiteral("/media/in/caf\uFFFD.mp4") << true
        << QStringLiteral("caf\uFFFD.mp4 (its name is not valid UTF-8; drop the file on the window instead)");
    // A location that is not a file is shown by its last path segment too.
    QTest::newRow("a location that is no file")
        << QStringLiteral("https://example.org/clip.mp4") << false << QStringLiteral("clip.mp4");
}

void ReportTextTest::refusedName()
{
    QFETCH(QString, path);
    QFETCH(bool, nameLostInDecoding);
    QTEST(ReportText::refusedName(path, nameLostInDecoding), "shown");
}

} // namespace tonvale
