// Output names and codec choices for one converter run.
#include "extract/ConverterArguments.h"

#include "extract/TrackConversion.h"

#include <algorithm>

namespace tonvale {

namespace {

// Matches the codec exactly, case included, against each listed name; an empty list gives false.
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
    // Takes the text after the last '/', or the whole path when there is none: "dir/Trip.2020.mkv"
    // gives "Trip.2020.mkv".
    const QString fileName = filePath.section(QLatin1Char('/'), -1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Index -1 (no dot) or 0 (a leading dot alone) leaves the whole name as base with no
    // extension. "a." gives base "a" and an empty extension.
    if (dot <= 0)
        return {fileName, QString()};
    return {fileName.left(dot), fileName.mid(dot + 1)};
}

QString outputExtension(const QString &codec, const QString &sourceExtension, OutputFormat::Id format)
{
    // A format with an extension of its own decides alone. The copy formats have none and fall
    // through to the codec tests.
    const QString own = QLatin1StringView(OutputFormat::of(format).extension);
    if (!own.isEmpty())
        return own;
    if (isOneOf(codec, {"mp3", "aac", "ac3", "dts", "eac3", "mp2"}))
        return codec;
    if (isOneOf(codec, {"pcm_s16le", "pcm_s32le", "pcm_u8"}))
        return QStringLiteral("wav");
    // A path ending in "." names no container the converter can write.
    if (sourceExtension.isEmpty())
        return QStringLiteral("mka");
    // Any other codec keeps the input's container, so the copied stream stays in a kind of file
    // that already held it.
    return sourceExtension;
}

QString languageNamePart(const QString &languageTag)
{
    QString part;
    // Lowering comes before the filter, so upper-case letters survive it. The "und" test runs on
    // the filtered text, so "UND" also gives an empty part.
    for (const QChar c : languageTag.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            part.append(c);
    }
    return part == QStringLiteral("und") ? QString() : part;
}

namespace {

// The title falls back to the output's own name; the album to the input's.
TrackTags tagsOf(const OutputTrack &track, const QString &outputBaseName, const QString &inputBaseName,
                 const SourceFacts &source, qsizetype written)
{
    const QString numbered = outputBaseName + QLatin1Char(' ') + QString::number(track.number);
    const QString language = track.languageTag.trimmed();
    // Uses the source's count of audio tracks, else the number being written. The max below keeps
    // k from passing n: track 3 with two written and no count gives "3/3".
    const int count = source.audioTrackCount > 0 ? source.audioTrackCount : int(written);
    return {track.details.title.isEmpty() ? numbered : track.details.title,
            source.title.isEmpty() ? inputBaseName : source.title,
            QStringLiteral("%1/%2").arg(track.number).arg(std::max(count, track.number)),
            language.compare(QStringLiteral("und"), Qt::CaseInsensitive) == 0 ? QString() : language};
}

} // namespace

ConverterArguments buildTrackArguments(const QString &filePath, const QString &outputFolderPath,
                                       const QList<OutputTrack> &tracks, const TrackLayout &layout,
                                       const std::optional<QString> &outputBaseName, const SourceFacts &source)
{
    const InputName name = InputName::fromPath(filePath);
    const QString baseName = outputBaseName.value_or(name.baseName);

    ConverterArguments run;
    // With no tracks the run stays empty, without even the input.
    if (layout.singlePass && !tracks.isEmpty())
        run.arguments << QStringLiteral("-i") << filePath;
    for (const OutputTrack &track : tracks) {
        const TrackConversion conversion = TrackConversion::of(
            track.codec, track.details, layout.output, name.extension, TrackConversion::SameCodec::Copy, track.gain);
        const QString language = layout.nameLanguage ? languageNamePart(track.languageTag) : QString();
        // Folder "/out", base "Trip", track 2, language "en" and extension "m4a" give "/out/Trip
        // 2.en.m4a". Without a language part it is "/out/Trip 2.m4a".
        const QString outputPath = outputFolderPath + QLatin1Char('/') + baseName + QLatin1Char(' ')
            + QString::number(track.number) + (language.isEmpty() ? QString() : QLatin1Char('.') + language)
            + QLatin1Char('.') + conversion.extension;
        // Without single pass the input is named again in front of each track's group of
        // arguments.
        if (!layout.singlePass)
            run.arguments << QStringLiteral("-i") << filePath;
        // The id is the stream index, so "0:" plus it picks that stream of the first input.
        run.arguments << QStringLiteral("-map") << QStringLiteral("0:") + track.id << conversion.arguments;
        if (layout.output.tags)
            run.arguments << TrackConversion::tagArguments(
                tagsOf(track, baseName, name.baseName, source, tracks.size()), conversion.extension,
                TrackConversion::holdsTags(layout.output.row(), conversion.extension));
        run.arguments << QStringLiteral("-y") << outputPath;
        // The output paths follow track order, one per track, matching the groups in the argument
        // list.
        run.outputPaths << outputPath;
        // Counts the tracks whose conversion goes from one lossy codec to another.
        run.lossyToLossy += conversion.lossyToLossy ? 1 : 0;
    }
    return run;
}

namespace {

// The tracks of the plain forms: every one given, numbered by position.
QList<OutputTrack> numberedByPosition(const QStringList &audioTrackIDs, const QStringList &audioCodecs)
{
    // Only debug builds check this. Elsewhere value(k) gives an empty codec for a missing entry.
    Q_ASSERT(audioCodecs.size() >= audioTrackIDs.size());
    QList<OutputTrack> tracks;
    // Each track is numbered by its position from 1, with no language and empty details.
    for (qsizetype k = 0; k < audioTrackIDs.size(); ++k)
        tracks.append({audioTrackIDs.at(k), audioCodecs.value(k), int(k + 1), QString(), {}});
    return tracks;
}

} // namespace

ConverterArguments buildConverterArguments(const QString &filePath, const QString &outputFolderPath,
                                           const QStringList &audioTrackIDs, const QStringList &audioCodecs,
                                           const OutputChoice &output, const std::optional<QString> &outputBaseName)
{
    // Names the input once per track, and no name carries a language.
    return buildTrackArguments(filePath, outputFolderPath, numberedByPosition(audioTrackIDs, audioCodecs),
                               TrackLayout{output, false, false}, outputBaseName);
}

ConverterArguments buildSinglePassArguments(const QString &filePath, const QString &outputFolderPath,
                                            const QStringList &audioTrackIDs, const QStringList &audioCodecs,
                                            const OutputChoice &output, const std::optional<QString> &outputBaseName)
{
    // Same as above, but the input is named once in front of every track.
    return buildTrackArguments(filePath, outputFolderPath, numberedByPosition(audioTrackIDs, audioCodecs),
                               TrackLayout{output, true, false}, outputBaseName);
}

} // namespace tonvale
