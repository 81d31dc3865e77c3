// The wording of the intake's and the run's closing alerts.
#include "app/ReportText.h"

#include "app/FailureText.h"
#include "extract/LoudnessTarget.h"
#include "tools/FileName.h"

#include <algorithm>

namespace tonvale {

namespace {

QString shownFileName(const QString &path)
{
    // Only the part after the last '/' is shown, for example "/in/a/song.mkv" gives "song.mkv"; a
    // path without '/' is kept whole.
    return FileName::forDisplay(path.section(QLatin1Char('/'), -1));
}

QString shownNames(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names)
        shown.append(FileName::forDisplay(name));
    return shown.join(QStringLiteral(", "));
}

// The converter's last complaint about a failed job, or the runner's reason when the
// converter said nothing.
QString lastComplaint(const ExtractionReport::FailedJob &job)
{
    // The final line of lastErrorLines is taken as the complaint; with no lines the failure's own
    // text stands in.
    return job.lastErrorLines.isEmpty() ? FailureText::of(job.failure)
                                        : FileName::forDisplay(job.lastErrorLines.last());
}

QString questions()
{
    // The closing line of most alerts, with the label followed by supportAddress.
    return ReportText::tr("Questions?: ") + ReportText::supportAddress;
}

ReportText folderNotRemoved(const ExtractionReport &report, const ExtractionReport::FailedJob &folderFailure)
{
    // The braces fill ReportText's fields in order: message, informative text, details, icon, then
    // the flags.
    return {ReportText::tr("The folder of the cancelled extraction could not be removed:\n")
                + FileName::forDisplay(report.outputFolder),
            FailureText::of(folderFailure.failure) + QStringLiteral("\n\n") + questions(),
            {},
            ReportText::Icon::warning,
            false};
}

// A cancelled run: the runner removed what it wrote, and put back a folder it replaced.
// Only a folder it could not remove, still there, or an old folder it could not put back
// changes what is said.
ReportText cancelledRun(const ExtractionReport &report, bool folderLeftBehind)
{
    for (const ExtractionReport::FailedJob &failure : report.failedJobs) {
        // Only failures whose path is the output folder itself concern a cancelled run; failures
        // of single files are passed over, and the first folder failure that matches decides.
        if (failure.filePath != report.outputFolder)
            continue;
        // A folder that could not be removed is reported only while the caller says it is still
        // there; otherwise the plain cancel text follows.
        if (failure.failure.kind == ExtractionFailure::Kind::CouldNotRemoveFolder && folderLeftBehind)
            return folderNotRemoved(report, failure);
        if (failure.failure.kind == ExtractionFailure::Kind::CouldNotPutBack)
            return {ReportText::tr("Cancelled: nothing was kept"),
                    FailureText::of(failure.failure) + QStringLiteral("\n\n") + questions(),
                    {},
                    ReportText::Icon::warning,
                    false};
    }
    // replaced is present only when an old folder stood where the output went; PutBack picks the
    // wording without a path.
    const bool putBack = report.replaced && report.replaced->fate == ExtractionReport::Replaced::Fate::PutBack;
    return {ReportText::tr("Cancelled: nothing was kept"),
            putBack
                ? ReportText::tr("No file of this run was kept. The old folder is back in its place, as it was.")
                : ReportText::tr("No file of this run was kept at:\n%1").arg(FileName::forDisplay(report.outputFolder)),
            {},
            ReportText::Icon::information,
            false};
}

// The files left out of the run, as a paragraph, if there are any.
QString unchosenParagraph(const ReportText::RunNotes &notes)
{
    if (notes.unchosen.isEmpty())
        return {};
    QStringList names;
    for (const QString &path : notes.unchosen)
        names.append(shownFileName(path));
    return ReportText::tr("Skipped, no track chosen: %1").arg(names.join(QStringLiteral(", ")))
        + QStringLiteral("\n\n");
}

// The tracks loudness normalisation held back, as a paragraph, if there are any.
QString loudnessParagraph(const ExtractionReport &report)
{
    // The output folder is passed so that each note is named by its path below that folder.
    const QString text = ReportText::loudnessText(report.loudnessNotes, report.outputFolder);
    // The blank-line separator is added only when there is text, so no loudness notes add nothing.
    return text.isEmpty() ? text : text + QStringLiteral("\n\n");
}

// The replaced folder's fate, as a paragraph before the closing line, if there is one.
QString replacedParagraph(const ExtractionReport &report)
{
    return report.replaced ? ReportText::replacedText(*report.replaced) + QStringLiteral("\n\n") : QString();
}

ReportText runWithFailures(const ExtractionReport &report, const ReportText::RunNotes &notes)
{
    QStringList named;
    QStringList details;
    QStringList leftBehind;
    // Each failure feeds three lists: a one-line summary, the paths left behind for
    // notWrittenText, and a detail block with the full path, the reason and every error line.
    for (const ExtractionReport::FailedJob &failure : report.failedJobs) {
        // For example, a job for "/in/b.mkv" whose error lines end in "Invalid data" gives "b.mkv:
        // Invalid data".
        named.append(shownFileName(failure.filePath) + QStringLiteral(": ") + lastComplaint(failure));
        leftBehind.append(failure.leftBehind);
        QStringList detail{FileName::forDisplay(failure.filePath), FailureText::of(failure.failure)};
        for (const QString &line : failure.lastErrorLines)
            detail.append(FileName::forDisplay(line));
        details.append(detail.join(QLatin1Char('\n')));
    }
    // The last flag is true only when some failed job is a file rather than the output folder: a
    // run whose only failure is the folder gives false.
    return {ReportText::tr("%1 audio file(s) extracted to:\n").arg(report.writtenFiles.size())
                + FileName::forDisplay(report.outputFolder),
            ReportText::tr("These file(s) could not be converted:\n") + named.join(QLatin1Char('\n'))
                + QStringLiteral("\n") + ReportText::notWrittenText(leftBehind) + QStringLiteral("\n\n")
                + loudnessParagraph(report) + unchosenParagraph(notes) + replacedParagraph(report) + questions(),
            details.join(QStringLiteral("\n\n")),
            ReportText::Icon::warning,
            true,
            ReportText::failedFiles(report) > 0};
}

} // namespace

std::optional<ReportText> ReportText::ofIntake(const QStringList &refusedNames, const FolderNotes &folders,
                                               const QStringList &refusedReasons)
{
    QStringList lines;
    // The names are joined as given, since callers pass them already made readable, as refusedName
    // does.
    if (!refusedNames.isEmpty())
        lines.append(refusedNames.join(QStringLiteral(", ")));
    if (!folders.unreadableFolders.isEmpty())
        lines.append(tr("These folders could not be read: %1").arg(shownNames(folders.unreadableFolders)));
    if (folders.withoutAudio > 0) {
        // With exactly one folder it is named; with several, the text speaks of "the folders". %n
        // takes the count of skipped files in either case.
        lines.append(folders.foldersWithoutAudio.size() == 1
                         ? tr("Skipped %n file(s) without audio in %1.", nullptr, folders.withoutAudio)
                               .arg(shownNames(folders.foldersWithoutAudio))
                         : tr("Skipped %n file(s) without audio in the folders.", nullptr, folders.withoutAudio));
    }
    // Nothing refused, no unreadable folder and nothing skipped means no alert at all.
    if (lines.isEmpty())
        return std::nullopt;
    QStringList details;
    // Names and reasons are paired by index and stop at the shorter list, so names without a
    // reason get no detail line; the one-argument overload passes no reasons.
    for (qsizetype i = 0; i < refusedNames.size() && i < refusedReasons.size(); ++i)
        details.append(refusedNames.at(i) + QStringLiteral(": ") + refusedReasons.at(i));
    // The title depends only on whether any file was refused; folder problems alone get the folder
    // title.
    return ReportText{refusedNames.isEmpty() ? tr("Not every file inside the folders was added:")
                                             : tr("Tonvale not able to open these file(s):"),
                      lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + tr("Questions? : ") + supportAddress,
                      details.join(QLatin1Char('\n'))};
}

QString ReportText::refusalReason(Intake::Refusal why, const QString &suffix, const QString &detail)
{
    using Refusal = Intake::Refusal;
    // Refusal::none, like any value the switch does not name, ends in the empty string after the
    // switch.
    switch (why) {
    case Refusal::refusedExtension:
        // The suffix is expected without its dot, since the text supplies one.
        return tr("files with the extension .%1 are not accepted").arg(suffix);
    case Refusal::probeReportedError:
        return tr("the file could not be read: %1").arg(FileName::forDisplay(detail));
    case Refusal::probeFailed:
        return tr("the file could not be examined (%1)").arg(FileName::forDisplay(detail));
    case Refusal::noStreams:
        return tr("no audio or video was found in it");
    case Refusal::notMedia:
        return tr("it is not a media file");
    case Refusal::encrypted:
        return tr("its content is encrypted");
    case Refusal::none:
        break;
    }
    return {};
}

std::optional<ReportText> ReportText::ofIntake(const QStringList &refusedNames)
{
    // No folder notes and no reasons, so the result has no details and is empty when no name is
    // given.
    return ofIntake(refusedNames, FolderNotes{});
}

QString ReportText::refusedName(const QString &path, bool nameLostInDecoding)
{
    const QString name = shownFileName(path);
    if (!nameLostInDecoding)
        return name;
    // The note is appended after the readable form of the name, which still carries the
    // replacement characters.
    return name + tr(" (its name is not valid UTF-8; drop the file on the window instead)");
}

QString ReportText::lossyToLossyText(int tracks)
{
    return tr("%n track(s) were encoded from one lossy format to another, which loses some sound each time.", "",
              tracks);
}

QString ReportText::loudnessText(const QList<ExtractionReport::LoudnessNote> &notes, const QString &outputFolder)
{
    QStringList held;
    QStringList quiet;
    for (const ExtractionReport::LoudnessNote &note : notes) {
        // mid(size + 1) drops the folder and the slash after it: "/out" and "/out/a/x.flac" give
        // "a/x.flac". This relies on every output path lying inside outputFolder.
        const QString name = FileName::forDisplay(note.outputPath.mid(outputFolder.size() + 1));
        // Only a Peak limit has a reached level to show, and reached is dereferenced only in that
        // case; every other limit counts as too quiet to measure.
        if (note.gain.limit == LoudnessGain::Limit::Peak)
            held.append(name + QStringLiteral(": ") + LoudnessTarget::levelText(*note.gain.reached));
        else
            quiet.append(name);
    }
    QStringList paragraphs;
    // Tracks held back by peak come first, then the quiet ones, separated by a blank line. With no
    // notes the result is empty.
    if (!held.isEmpty())
        paragraphs.append(
            tr("%n track(s) as loud as they can be without clipping, below the loudness chosen:", "", int(held.size()))
            + QLatin1Char('\n') + held.join(QLatin1Char('\n')));
    if (!quiet.isEmpty())
        paragraphs.append(tr("%n track(s) too quiet to measure, left as they were:", "", int(quiet.size()))
                          + QLatin1Char('\n') + quiet.join(QLatin1Char('\n')));
    return paragraphs.join(QStringLiteral("\n\n"));
}

std::optional<ReportText> ReportText::ofRun(const ExtractionReport &report, bool folderLeftBehind,
                                            const RunNotes &notes)
{
    // The report, not the cancel flag, decides: a Cancel that came after the last
    // converter had already ended leaves a complete folder, and that deserves its report.
    if (report.cancelled)
        return cancelledRun(report, folderLeftBehind);
    // A setup error means no job ran, so neither failures nor written counts are reported.
    if (report.setupError)
        return ReportText{tr("No audio was extracted."),
                          FailureText::of(*report.setupError) + QStringLiteral("\n\n") + questions(),
                          {},
                          Icon::warning};
    // With no failed job the alert is informational and counts written tracks against notes.files.
    // Otherwise runWithFailures builds the warning.
    ReportText text = report.failedJobs.isEmpty()
        ? ReportText{tr("Audio File(s) extracted sucessfully:\n") + FileName::forDisplay(report.outputFolder),
                     tr("%1 track(s) from %2 file(s) written.").arg(report.writtenFiles.size()).arg(notes.files)
                         + QStringLiteral("\n\n") + loudnessParagraph(report) + unchosenParagraph(notes)
                         + replacedParagraph(report) + questions(),
                     {},
                     Icon::information,
                     true}
        : runWithFailures(report, notes);
    // The lossy-to-lossy note is shown only when something was written, and it is put in front of
    // the informative text so it is read first.
    if (notes.lossyToLossy > 0 && !report.writtenFiles.isEmpty())
        text.informativeText = lossyToLossyText(notes.lossyToLossy) + QStringLiteral("\n\n") + text.informativeText;
    return text;
}

std::optional<ReportText> ReportText::ofRun(const ExtractionReport &report, bool folderLeftBehind)
{
    return ofRun(report, folderLeftBehind, RunNotes{});
}

QString ReportText::replacedText(const ExtractionReport::Replaced &replaced)
{
    using Fate = ExtractionReport::Replaced::Fate;
    // SetAside leaves the switch and reaches the shared text below, as any value the switch does
    // not name would.
    switch (replaced.fate) {
    case Fate::MovedToTrash:
        return tr("The old folder was moved to the Trash.");
    case Fate::Deleted:
        return tr("The old folder was deleted.");
    case Fate::PutBack:
        return tr("The old folder was kept, nothing was written.");
    case Fate::SetAside:
        break;
    }
    return tr("The old folder was kept as \u201c%1\u201d beside the new one.")
        .arg(shownFileName(replaced.setAsidePath));
}

ReportText ReportText::deleteReplacedQuestion(const ExtractionReport &report)
{
    // report.replaced must be present, since its setAsidePath is dereferenced.
    return {tr("The old \u201c%1\u201d could not be moved to the Trash.").arg(shownFileName(report.outputFolder)),
            tr("Do you want to delete it for good? If you cancel, it is kept as \u201c%1\u201d beside the new one.")
                .arg(shownFileName(report.replaced->setAsidePath))};
}

QString ReportText::deleteText()
{
    return tr("Delete");
}

QString ReportText::notWrittenText(const QStringList &leftBehind)
{
    if (leftBehind.isEmpty())
        return tr("The tracks of these file(s) were not written.");
    QStringList names;
    for (const QString &left : leftBehind)
        names.append(shownFileName(left));
    return tr("The tracks of these file(s) were not written; these incomplete file(s) could not be removed:\n")
        + names.join(QLatin1Char('\n'));
}

QString ReportText::showInFinderText()
{
    return tr("Show in Finder");
}

QString ReportText::retryText()
{
    return tr("Retry Failed Files");
}

int ReportText::failedFiles(const ExtractionReport &report)
{
    // Failures of the output folder itself are not counted. For example, two failed files plus one
    // folder failure give 2.
    return int(std::count_if(
        report.failedJobs.begin(), report.failedJobs.end(),
        [&report](const ExtractionReport::FailedJob &job) { return job.filePath != report.outputFolder; }));
}

QString ReportText::notificationText(const ExtractionReport &report)
{
    // English picks its singular or plural here, as the text is shown untranslated; a
    // translation gives each its own numerus forms.
    const int written = int(report.writtenFiles.size());
    // For example, 1 gives "1 file saved in out" and 3 gives "3 files saved in out".
    const QString saved = (written == 1 ? tr("%n file saved in %1", nullptr, written)
                                        : tr("%n files saved in %1", nullptr, written))
                              .arg(shownFileName(report.outputFolder));
    const int failed = failedFiles(report);
    // For example, 3 written and 2 failed gives "3 files saved in out, 2 failed"; with no failure
    // only the saved part is returned.
    return failed == 0 ? saved : tr("%1, %n failed", "files saved, and how many failed", failed).arg(saved);
}

QString ReportText::showFolderText()
{
    return tr("Show Folder");
}

} // namespace tonvale
