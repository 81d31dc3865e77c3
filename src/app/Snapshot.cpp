// Snapshot rendering with the converter, and the default picture.
#include "app/Snapshot.h"

#include "probe/FileProbe.h"
#include "tools/Diagnostics.h"
#include "tools/Resources.h"
#include "tools/ToolProcess.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMutex>

#include <charconv>
#include <cmath>

namespace tonvale {

namespace {

// Writes the image as JPEG at quality 90 into an in-memory buffer and returns whatever bytes the
// writer produced.
QByteArray encodeJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QByteArray renderDefaultPicture(const std::optional<QString> &path)
{
    QImage image;
    if (path)
        image.load(*path);
    // A picture that is missing or fails to load gives a flat 356 by 200 card, the same height as
    // a rendered frame.
    if (image.isNull()) {
        writeDiagnosticLine(QStringLiteral("the default snapshot picture is missing from the resources"));
        image = QImage(356, 200, QImage::Format_RGB32);
        image.fill(QColor(0x3b, 0x42, 0x52));
    }
    // RGB32 has no alpha channel, so any transparent parts of the loaded picture are flattened
    // before JPEG encoding.
    return encodeJpeg(image.convertToFormat(QImage::Format_RGB32));
}

} // namespace

QString Snapshot::seekText(double duration)
{
    // Non-finite durations (NaN or infinity) give "0.0" and are never written as text.
    const double seek = duration * 0.5;
    if (!std::isfinite(seek))
        return QStringLiteral("0.0");
    // Fixed notation with no precision asks for the shortest text that reads back exactly.
    char text[400];
    // The buffer is large enough for any finite double in fixed notation, so an error here means
    // the text did not fit.
    const auto [end, error] = std::to_chars(text, text + sizeof text, seek, std::chars_format::fixed);
    if (error != std::errc())
        return QStringLiteral("0.0");
    QString result = QString::fromLatin1(text, end - text);
    // A whole number such as 30 (from duration 60) reads "30" and becomes "30.0"; 30.5 (from 61)
    // is kept as "30.5".
    if (!result.contains(QLatin1Char('.')))
        result += QStringLiteral(".0");
    return result;
}

QStringList Snapshot::creatorArguments(double duration, const QString &inputPath, const QString &outputPath)
{
    // Six option and value pairs; the height of 200 with width -1 keeps the frame's aspect ratio.
    return {
        QStringLiteral("-v"),        QStringLiteral("quiet"),
        QStringLiteral("-ss"),       seekText(duration),
        QStringLiteral("-i"),        inputPath,
        QStringLiteral("-vf"),       QStringLiteral("scale=-1:200,setsar=1:1"),
        QStringLiteral("-frames:v"), QStringLiteral("1"),
        QStringLiteral("-y"),        outputPath,
    };
}

QByteArray Snapshot::make(const FileProbe &probe, const std::optional<QString> &folder,
                          std::chrono::milliseconds timeLimit, const std::atomic<bool> *cancel)
{
    const std::optional<QString> input = probe.fileFullPath();
    const std::optional<QString> creator = Resources::toolPath(Resources::creator);
    // Without a folder, an input path or the converter, the tool never runs.
    if (!folder || !input || !creator)
        return defaultPicture();

    // The output name is fixed, so two callers sharing a folder would overwrite each other's
    // frame.
    const QString output = QDir(*folder).filePath(fileName);
    // A picture left from the previous file must never be taken for this one's.
    QFile::remove(output);

    ToolRequest request;
    request.program = *creator;
    request.arguments = creatorArguments(probe.duration(), *input, output);
    request.standardOutput = ToolRequest::Channel::Discard;
    request.standardError = ToolRequest::Channel::Discard;
    request.timeLimit = timeLimit;
    request.cancel = cancel;
    const ToolResult result = ToolProcess::run(request);
    // A timeout, a cancel or a failed run may leave a partial file, so it is removed before
    // falling back.
    if (result.outcome != ToolResult::Outcome::Finished) {
        QFile::remove(output);
        return defaultPicture();
    }

    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        return defaultPicture();
    const QByteArray bytes = file.readAll();
    file.close();
    // The frame is deleted once read, so the folder holds nothing between calls.
    QFile::remove(output);
    // Keep only what decodes: a half-written or foreign file would show as a blank cell.
    if (QImage::fromData(bytes, "JPEG").isNull())
        return defaultPicture();
    return bytes;
}

QByteArray Snapshot::defaultPicture()
{
    // The cache is shared by every thread calling make, so the mutex guards it.
    static QMutex mutex;
    static QHash<QString, QByteArray> byPath;
    const std::optional<QString> path = Resources::path(defaultPictureName);
    // The key is the resolved resource path, or an empty string when there is none.
    const QString key = path.value_or(QString());
    QMutexLocker lock(&mutex);
    auto found = byPath.constFind(key);
    // Rendering happens under the lock, so each key is rendered once.
    if (found == byPath.constEnd())
        found = byPath.insert(key, renderDefaultPicture(path));
    return *found;
}

} // namespace tonvale
