// The wording of the intake's and the run's closing alerts.
#include "app/ReportText.h"

#include "app/FailureText.h"
#include "tools/FileName.h"

namespace tonvale {

namespace {

QString shownFileName(const QString &path)
{
    return FileName::forDisplay(path.section(QLatin1Char('/'), -1));
}

// The converter's last complaint about a failed job, or the runner's reason when the
// converter said nothing.
QString lastComplaint(const ExtractionReport::FailedJob &job)
{
    return job.lastErrorLines.isEmpty() ? FailureText::of(job.failure)
                                        : FileName::forDisplay(job.lastErrorLines.last());
}

QString questions()
{
    return ReportText::tr("Questions?: ") + ReportText::supportAddress;
}

ReportText cancelledRun(const ExtractionReport &report, const ExtractionReport::FailedJob &folderFailure)
{
    return {ReportText::tr("The folder of the cancelled extraction could not be removed:\n")
                + FileName::forDisplay(report.outputFolder),
            FailureText::of(folderFailure.failure) + QStringLiteral("\n\n") + questions(),
            {},
            ReportText::Icon::warning,
            false};
}

ReportText runWithFailures(const ExtractionReport &report)
{
    QStringList named;
    QStringList details;
    QStringList leftBehind;
    for (const ExtractionReport::FailedJob &failure : report.failedJobs) {
        named.append(shownFileName(failure.filePath) + QStringLiteral(": ") + lastComplaint(failure));
        leftBehind.append(failure.leftBehind);
        QStringList detail{FileName::forDisplay(failure.filePath), FailureText::of(failure.failure)};
        for (const QString &line : failure.lastErrorLines)
            detail.append(FileName::forDisplay(line));
        details.append(detail.join(QLatin1Char('\n')));
    }
    return {ReportText::tr("%1 audio file(s) extracted to:\n").arg(report.writtenFiles.size())
                + FileName::forDisplay(report.outputFolder),
            ReportText::tr("These file(s) could not be converted:\n") + named.join(QLatin1Char('\n'))
                + QStringLiteral("\n") + ReportText::notWrittenText(leftBehind) + QStringLiteral("\n\n") + questions(),
            details.join(QStringLiteral("\n\n")), ReportText::Icon::warning, true};
}

} // namespace

std::optional<ReportText> ReportText::ofIntake(const QStringList &refusedNames)
{
    if (refusedNames.isEmpty())
        return std::nullopt;
    return ReportText{tr("Tonvale not able to open these file(s):"),
                      refusedNames.join(QStringLiteral(", ")) + QStringLiteral("\n\n") + tr("Questions? : ")
                          + supportAddress};
}

QString ReportText::refusedName(const QString &path, bool nameLostInDecoding)
{
    const QString name = shownFileName(path);
    if (!nameLostInDecoding)
        return name;
    return name + tr(" (its name is not valid UTF-8; drop the file on the window instead)");
}

QString ReportText::lossyToLossyText(int tracks)
{
    return tr("%n track(s) were encoded from one lossy format to another, which loses some sound each time.", "",
              tracks);
}

std::optional<ReportText> ReportText::ofRun(const ExtractionReport &report, bool folderLeftBehind, int lossyToLossy)
{
    // The report, not the cancel flag, decides: a Cancel that came after the last
    // converter had already ended leaves a complete folder, and that deserves its report.
    if (report.cancelled) {
        // The runner removed the folder; only a folder left behind is worth a word.
        if (!folderLeftBehind)
            return std::nullopt;
        for (const ExtractionReport::FailedJob &failure : report.failedJobs) {
            if (failure.filePath == report.outputFolder)
                return cancelledRun(report, failure);
        }
        return std::nullopt;
    }
    if (report.setupError)
        return ReportText{tr("No audio was extracted."),
                          FailureText::of(*report.setupError) + QStringLiteral("\n\n") + questions(),
                          {},
                          Icon::warning};
    ReportText text = report.failedJobs.isEmpty()
        ? ReportText{tr("Audio File(s) extracted sucessfully:\n") + FileName::forDisplay(report.outputFolder),
                     questions(),
                     {},
                     Icon::information,
                     true}
        : runWithFailures(report);
    if (lossyToLossy > 0 && !report.writtenFiles.isEmpty())
        text.informativeText = lossyToLossyText(lossyToLossy) + QStringLiteral("\n\n") + text.informativeText;
    return text;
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

} // namespace tonvale
