// Per track: copy or encode, the encoder's options, the renamed layouts and the tags.
#include "extract/TrackConversion.h"

#include "extract/ConverterArguments.h"

namespace tonvale {

namespace {

using Id = OutputFormat::Id;

bool isOneOf(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text == QLatin1StringView(word))
            return true;
    }
    return false;
}

// The codec a track becomes; for WAV, PCM as deep as the source's samples.
QString targetCodec(const OutputFormat &format, const QString &codec, const AudioDetails &details)
{
    if (format.id != Id::WAV)
        return QLatin1StringView(format.codec);
    const int depth = details.bitDepth(codec);
    return depth <= 16 ? QStringLiteral("pcm_s16le")
        : depth <= 24  ? QStringLiteral("pcm_s24le")
                       : QStringLiteral("pcm_s32le");
}

// The layouts of one to eight channels the Opus encoder takes, by channel count.
const char *const opusLayouts[] = {"mono", "stereo", "3.0", "quad", "5.0", "5.1", "6.1", "7.1"};

QString renamedLayout(const QString &layout)
{
    return QStringLiteral("channelmap=channel_layout=") + layout;
}

// Layouts an encoder refuses keep their channels under a name it takes; the samples
// stay in their order. Opus takes only its own layout for each count (a DVD's
// 5.1(side) becomes 5.1) and more than eight channels only as a plain list. AAC takes
// 5.1(side) and 5.0(side) only through an extra header many players ignore.
QStringList layoutFilters(const OutputFormat &format, const AudioDetails &details)
{
    const int channels = details.channels;
    if (format.id == Id::Opus && channels >= 1 && channels <= 8) {
        const QString wanted = QLatin1StringView(opusLayouts[channels - 1]);
        return details.channelLayout == wanted ? QStringList() : QStringList{renamedLayout(wanted)};
    }
    if (format.id == Id::AAC && isOneOf(details.channelLayout, {"5.1(side)", "5.0(side)"}))
        return {renamedLayout(details.channelLayout.chopped(int(qstrlen("(side)"))))};
    return {};
}

QStringList layoutOptions(const OutputFormat &format, const AudioDetails &details)
{
    if (format.id == Id::Opus && details.channels > 8)
        return {QStringLiteral("-mapping_family"), QStringLiteral("255")};
    return {};
}

// What MP3 holds: more channels are mixed down to stereo.
constexpr int mp3Channels = 2;

// Sample rate and sample width where the encoder would otherwise choose.
QStringList sampleArguments(const OutputFormat &format, const QString &codec, const AudioDetails &details)
{
    if (format.id == Id::Opus)
        return {QStringLiteral("-ar"), QStringLiteral("48000")};
    // Decoded lossy sound is floating point, which the FLAC encoder would write at 24
    // bits; 16 hold all it has. The 32-bit form carries 24-bit samples exactly.
    if (format.id == Id::FLAC)
        return {QStringLiteral("-sample_fmt"),
                details.bitDepth(codec) > 16 ? QStringLiteral("s32") : QStringLiteral("s16")};
    return {};
}

// A WAV header counts bytes in 32 bits; a longer film (a 24-bit 7.1 track at 48 kHz
// passes 4 GiB after about an hour) switches to the 64-bit form instead of a header
// that lies.
QStringList containerArguments(const OutputFormat &format)
{
    if (format.id == Id::WAV)
        return {QStringLiteral("-rf64"), QStringLiteral("auto")};
    return {};
}

bool isMatroska(const QString &extension)
{
    return isOneOf(extension, {"mka", "mkv", "webm"});
}

} // namespace

TrackConversion TrackConversion::of(const QString &codec, const AudioDetails &details, const OutputChoice &choice,
                                    const QString &sourceExtension, SameCodec sameCodec, std::optional<double> gain)
{
    const OutputFormat &format = choice.row();
    TrackConversion conversion;
    conversion.extension = outputExtension(codec, sourceExtension, choice.format);
    const QString target = targetCodec(format, codec, details);
    conversion.encodes = format.encodes && (target != codec || sameCodec == SameCodec::Encode || choice.loudness);
    if (!conversion.encodes) {
        conversion.arguments = QStringList{QStringLiteral("-c:a"), QStringLiteral("copy")} + containerArguments(format);
        return conversion;
    }
    conversion.lossyToLossy = format.lossy && !AudioDetails::isLossless(codec, details.profile);
    if (gain)
        conversion.filters.append(gainFilter(*gain));
    conversion.filters.append(layoutFilters(format, details));
    const QStringList channels = channelArguments(choice, details);
    const QString encoder = QLatin1StringView(format.encoder);
    conversion.arguments = QStringList{QStringLiteral("-c:a"), encoder.isEmpty() ? target : encoder}
        + layoutOptions(format, details);
    if (!conversion.filters.isEmpty())
        conversion.arguments << QStringLiteral("-af") << conversion.filters.join(QLatin1Char(','));
    conversion.arguments += channels + sampleArguments(format, codec, details)
        + format.qualityArguments(choice.quality, details.channels) + containerArguments(format);
    return conversion;
}

QStringList TrackConversion::channelArguments(const OutputChoice &choice, const AudioDetails &details)
{
    if (choice.loudness && choice.format == Id::MP3 && details.channels > mp3Channels)
        return {QStringLiteral("-ac"), QString::number(mp3Channels)};
    return {};
}

QString TrackConversion::gainFilter(double decibels)
{
    return QStringLiteral("volume=%1dB").arg(decibels, 0, 'f', 2);
}

bool TrackConversion::holdsTags(const OutputFormat &format, const QString &extension)
{
    if (format.holdsTags)
        return true;
    // Copies follow their codec; some of the containers that gives hold tags.
    return format.id == Id::Copy
        && isOneOf(extension, {"mp3", "mka", "mkv", "webm", "m4a", "mp4", "m4v", "mov", "opus", "ogg", "oga", "flac"});
}

QStringList TrackConversion::tagArguments(const TrackTags &tags, const QString &extension, bool holdsTags)
{
    // None of the source's file or track tags comes along (its chapters still do), and
    // bit-exact writing leaves out the converter's own version tag.
    QStringList arguments{QStringLiteral("-map_metadata:g"), QStringLiteral("-1"),
                          QStringLiteral("-map_metadata:s"), QStringLiteral("-1"),
                          QStringLiteral("-fflags"),         QStringLiteral("+bitexact")};
    if (!holdsTags)
        return arguments;
    arguments << QStringLiteral("-metadata") << QStringLiteral("title=") + tags.title << QStringLiteral("-metadata")
              << QStringLiteral("album=") + tags.album << QStringLiteral("-metadata")
              << QStringLiteral("track=") + tags.trackNumber;
    // Matroska names a track and its language on the track itself; MP3 and FLAC know
    // only the file's tags; the others read the language from the track.
    if (isMatroska(extension))
        arguments << QStringLiteral("-metadata:s:a:0") << QStringLiteral("title=") + tags.title;
    if (!tags.language.isEmpty()) {
        if (!isMatroska(extension))
            arguments << QStringLiteral("-metadata") << QStringLiteral("language=") + tags.language;
        arguments << QStringLiteral("-metadata:s:a:0") << QStringLiteral("language=") + tags.language;
    }
    return arguments;
}

} // namespace tonvale
