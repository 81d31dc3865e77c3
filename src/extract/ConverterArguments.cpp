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

QString languageNamePart(const QString &languageTag)
{
    QString part;
    for (const QChar c : languageTag.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            part.append(c);
    }
    return part == QStringLiteral("und") ? QString() : part;
}

ConverterArguments buildTrackArguments(const QString &filePath, const QString &outputFolderPath,
                                       const QList<OutputTrack> &tracks, const TrackLayout &layout,
                                       const std::optional<QString> &outputBaseName)
{
    const InputName name = InputName::fromPath(filePath);
    const QString baseName = outputBaseName.value_or(name.baseName);

    ConverterArguments run;
    run.arguments.reserve(tracks.size() * argumentsPerTrack + 2);
    if (layout.singlePass && !tracks.isEmpty())
        run.arguments << QStringLiteral("-i") << filePath;
    for (const OutputTrack &track : tracks) {
        const QString language = layout.nameLanguage ? languageNamePart(track.languageTag) : QString();
        const QString outputPath = outputFolderPath + QLatin1Char('/') + baseName + QLatin1Char(' ')
            + QString::number(track.number) + (language.isEmpty() ? QString() : QLatin1Char('.') + language)
            + QLatin1Char('.') + outputExtension(track.codec, name.extension, layout.forceMP3);
        if (!layout.singlePass)
            run.arguments << QStringLiteral("-i") << filePath;
        run.arguments << QStringLiteral("-map") << QStringLiteral("0:") + track.id << QStringLiteral("-c:a")
                      << converterCodecArgument(track.codec, layout.forceMP3) << QStringLiteral("-y") << outputPath;
        run.outputPaths << outputPath;
    }
    return run;
}

namespace {

// The tracks of the plain forms: every one given, numbered by position.
QList<OutputTrack> numberedByPosition(const QStringList &audioTrackIDs, const QStringList &audioCodecs)
{
    Q_ASSERT(audioCodecs.size() >= audioTrackIDs.size());
    QList<OutputTrack> tracks;
    for (qsizetype k = 0; k < audioTrackIDs.size(); ++k)
        tracks.append({audioTrackIDs.at(k), audioCodecs.value(k), int(k + 1), QString()});
    return tracks;
}

} // namespace

ConverterArguments buildConverterArguments(const QString &filePath, const QString &outputFolderPath,
                                           const QStringList &audioTrackIDs, const QStringList &audioCodecs,
                                           bool forceMP3, const std::optional<QString> &outputBaseName)
{
    return buildTrackArguments(filePath, outputFolderPath, numberedByPosition(audioTrackIDs, audioCodecs),
                               TrackLayout{forceMP3, false, false}, outputBaseName);
}

ConverterArguments buildSinglePassArguments(const QString &filePath, const QString &outputFolderPath,
                                            const QStringList &audioTrackIDs, const QStringList &audioCodecs,
                                            bool forceMP3, const std::optional<QString> &outputBaseName)
{
    return buildTrackArguments(filePath, outputFolderPath, numberedByPosition(audioTrackIDs, audioCodecs),
                               TrackLayout{forceMP3, true, false}, outputBaseName);
}

} // namespace tonvale
