// Output names and codec choices for one converter run.
#include "extract/ConverterArguments.h"

namespace tonvale {

namespace {

constexpr qsizetype argumentsPerTrack = 8;

bool isOneOf(const QString &codec, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (codec == QLatin1StringView(name))
            return true;
    }
    return false;
}

} // namespace

InputName InputName::fromPath(const QString &filePath)
{
    const QString fileName = filePath.section(QLatin1Char('/'), -1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {fileName, QString()};
    return {fileName.left(dot), fileName.mid(dot + 1)};
}

QString outputExtension(const QString &codec, const QString &sourceExtension, bool forceMP3)
{
    if (forceMP3)
        return QStringLiteral("mp3");
    if (isOneOf(codec, {"mp3", "aac", "ac3", "dts", "eac3", "mp2"}))
        return codec;
    if (isOneOf(codec, {"pcm_s16le", "pcm_s32le", "pcm_u8"}))
        return QStringLiteral("wav");
    // A path ending in "." names no container the converter can write.
    if (sourceExtension.isEmpty())
        return QStringLiteral("mka");
    return sourceExtension;
}

QString converterCodecArgument(const QString &codec, bool forceMP3)
{
    if (forceMP3 && codec != QLatin1StringView("mp3"))
        return QStringLiteral("libmp3lame");
    return QStringLiteral("copy");
}

namespace {

// Both forms: each track's output and its converter arguments after the input.
ConverterArguments tracksOf(const QString &filePath, const QString &outputFolderPath, const QStringList &audioTrackIDs,
                            const QStringList &audioCodecs, bool forceMP3, const std::optional<QString> &outputBaseName,
                            bool inputPerTrack)
{
    Q_ASSERT(audioCodecs.size() >= audioTrackIDs.size());
    const InputName name = InputName::fromPath(filePath);
    const QString baseName = outputBaseName.value_or(name.baseName);

    ConverterArguments run;
    run.arguments.reserve(audioTrackIDs.size() * argumentsPerTrack + 2);
    if (!inputPerTrack && !audioTrackIDs.isEmpty())
        run.arguments << QStringLiteral("-i") << filePath;
    for (qsizetype k = 0; k < audioTrackIDs.size(); ++k) {
        const QString codec = audioCodecs.value(k);
        const QString outputPath = outputFolderPath + QLatin1Char('/') + baseName + QLatin1Char(' ')
            + QString::number(k + 1) + QLatin1Char('.') + outputExtension(codec, name.extension, forceMP3);
        if (inputPerTrack)
            run.arguments << QStringLiteral("-i") << filePath;
        run.arguments << QStringLiteral("-map") << QStringLiteral("0:") + audioTrackIDs.at(k)
                      << QStringLiteral("-c:a") << converterCodecArgument(codec, forceMP3)
                      << QStringLiteral("-y") << outputPath;
        run.outputPaths << outputPath;
    }
    return run;
}

} // namespace

ConverterArguments buildConverterArguments(const QString &filePath, const QString &outputFolderPath,
                                           const QStringList &audioTrackIDs, const QStringList &audioCodecs,
                                           bool forceMP3, const std::optional<QString> &outputBaseName)
{
    return tracksOf(filePath, outputFolderPath, audioTrackIDs, audioCodecs, forceMP3, outputBaseName, true);
}

ConverterArguments buildSinglePassArguments(const QString &filePath, const QString &outputFolderPath,
                                            const QStringList &audioTrackIDs, const QStringList &audioCodecs,
                                            bool forceMP3, const std::optional<QString> &outputBaseName)
{
    return tracksOf(filePath, outputFolderPath, audioTrackIDs, audioCodecs, forceMP3, outputBaseName, false);
}

} // namespace tonvale
