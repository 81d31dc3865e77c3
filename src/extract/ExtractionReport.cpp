// The report's summary and the picking of the converter's last error lines.
#include "extract/ExtractionReport.h"

#include <QRegularExpression>

namespace tonvale {

bool ExtractionReport::succeeded() const
{
    return !cancelled && !setupError && failedJobs.isEmpty();
}

QStringList ExtractionReport::lastErrorLines(const QByteArray &standardError, bool cutAtFront, int count)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]"));
    QStringList lines = QString::fromUtf8(standardError).split(lineBreaks);
    if (cutAtFront && !lines.isEmpty())
        lines.removeFirst();

    QStringList kept;
    for (const QString &line : std::as_const(lines)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const bool isProgress = (trimmed.startsWith(QLatin1StringView("size="))
                                 || trimmed.startsWith(QLatin1StringView("frame=")))
            && trimmed.contains(QLatin1StringView("time="));
        if (!isProgress)
            kept.append(trimmed);
    }
    return kept.mid(std::max<qsizetype>(0, kept.size() - count));
}

} // namespace tonvale
