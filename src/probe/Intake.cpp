// The intake rule. The extension test comes first because such files are refused
// however well they probe; a probe error is named before the plainer "not valid".
#include "probe/Intake.h"

#include "probe/FileProbe.h"

#include <QFileInfo>

namespace tonvale {

bool Intake::hasRefusedExtension(const QString &path)
{
    // DVD video objects and protected store purchases are not something we can pull audio from.
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == QStringLiteral("vob") || extension == QStringLiteral("m4p");
}

Intake::Decision Intake::decide(const FileProbe &probe)
{
    const QString path = probe.fileFullPath().value_or(QString());
    if (hasRefusedExtension(path))
        return {false, QStringLiteral("files with the extension .%1 are not accepted").arg(QFileInfo(path).suffix()),
                Refusal::refusedExtension};
    if (probe.outcome() == FileProbe::Outcome::ReportCarriesError)
        return {false, QStringLiteral("the probe reported an error: %1").arg(probe.outcomeDetail()),
                Refusal::probeReportedError};
    if (!probe.isValidMediaFile()) {
        if (probe.outcome() != FileProbe::Outcome::Read)
            return {false, QStringLiteral("not a valid media file (%1)").arg(probe.probeProblem()),
                    Refusal::probeFailed};
        if (probe.numberOfStreams() == 0)
            return {false, QStringLiteral("not a valid media file (no streams found)"), Refusal::noStreams};
        return {false, QStringLiteral("not a valid media file (.txt files are never taken)"), Refusal::notMedia};
    }
    if (probe.isEncrypted())
        return {false, QStringLiteral("the content is encrypted"), Refusal::encrypted};
    return {true, {}};
}

} // namespace tonvale
