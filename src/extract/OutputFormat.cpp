// The table of output formats and the reading of their qualities.
#include "extract/OutputFormat.h"

#include <algorithm>
#include <array>

namespace tonvale {

namespace {

using Kind = OutputQuality::Kind;
using Range = OutputFormat::QualityRange;

constexpr Range mp3Qualities[] = {{Kind::VBRLevel, 0, 9}, {Kind::Bitrate, 32, 320}};
constexpr Range aacQualities[] = {{Kind::Bitrate, 32, 512}};
constexpr Range opusQualities[] = {{Kind::Bitrate, 6, 510}};
constexpr Range flacQualities[] = {{Kind::CompressionLevel, 0, 12}};

// A rule of thumb that keeps surround as clear as stereo: 64 kb/s for each channel.
constexpr int kilobitsPerChannel = 64;

// How far the lossy encoders overshoot, measured on this machine's converter (ffmpeg
// 5.1): 48 high-crest tracks (speech, dialogue over a bed, clicks, drums, piano,
// orchestra swells; mono and stereo, 44.1 and 48 kHz), each scaled to a true peak of
// -1.0 dBTP, encoded at every quality the desktop application offers and at each
// format's default, decoded, and read by the converter's own meter (ebur128,
// peak=true, 0.1 dB steps). The worst overshoot seen, plus that step:
//   mp3   1.2 dB (V5, stereo speech; the default: 1.0)            -> 1.3
//   aac   0.8 dB for stereo (the default, clicks)                 -> 0.9
//         4.5 dB for mono (the default 64k, piano; 3.7 at 128k)   -> 4.6
//   opus  0.9 dB (64k stereo, speech; the default: 0.6)           -> 1.0
// Lower bit rates than those overshoot further; so do hard-clipped masters, which
// are rarely held back by their peak (they are loud to begin with).
constexpr double mp3Headroom = 1.3;
constexpr double aacHeadroom = 0.9;
constexpr double aacMonoHeadroom = 4.6;
constexpr double opusHeadroom = 1.0;

// id, name, codec, encoder, extension, encodes, lossy, holds tags, description, qualities,
// default kb/s per channel, default compression level, peak headroom, mono peak headroom.
constexpr std::array<OutputFormat, 7> table{{
    {OutputFormat::Id::Copy,
     "copy",
     "",
     "",
     "",
     false,
     false,
     false,
     "each track as it is (the default)",
     {},
     0,
     -1,
     0,
     0},
    {OutputFormat::Id::Matroska,
     "mka",
     "",
     "",
     "mka",
     false,
     false,
     true,
     "as it is, with language, title, delay",
     {},
     0,
     -1,
     0,
     0},
    {OutputFormat::Id::MP3, "mp3", "mp3", "libmp3lame", "mp3", true, true, true, "MP3 at the converter's defaults",
     mp3Qualities, 0, -1, mp3Headroom, mp3Headroom},
    {OutputFormat::Id::AAC, "aac", "aac", "aac", "m4a", true, true, true, "AAC-LC, 64k per channel", aacQualities,
     kilobitsPerChannel, -1, aacHeadroom, aacMonoHeadroom},
    {OutputFormat::Id::Opus, "opus", "opus", "libopus", "opus", true, true, true, "Opus at 48 kHz, 64k per channel",
     opusQualities, kilobitsPerChannel, -1, opusHeadroom, opusHeadroom},
    {OutputFormat::Id::FLAC, "flac", "flac", "flac", "flac", true, false, true, "FLAC, 16 or 24 bits, level 5",
     flacQualities, 0, 5, 0, 0},
    {OutputFormat::Id::WAV,
     "wav",
     "",
     "",
     "wav",
     true,
     false,
     false,
     "PCM at the source's 16, 24 or 32 bits",
     {},
     0,
     -1,
     0,
     0},
}};

// A whole number written in decimal digits only, or nothing.
std::optional<int> digits(QStringView text)
{
    if (text.isEmpty() || text.size() > 4
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return text.toInt();
}

// The number a quality of this kind is written with, or nothing when the text is not of the kind.
std::optional<int> valueOfKind(Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::VBRLevel:
        return text.startsWith(QLatin1Char('V'), Qt::CaseInsensitive) ? digits(QStringView(text).mid(1)) : std::nullopt;
    case Kind::Bitrate:
        return text.endsWith(QLatin1Char('k'), Qt::CaseInsensitive) ? digits(QStringView(text).chopped(1))
                                                                    : std::nullopt;
    case Kind::CompressionLevel:
        return digits(text);
    }
    return std::nullopt;
}

QString quantityText(Kind kind, int value)
{
    switch (kind) {
    case Kind::VBRLevel:
        return QStringLiteral("V%1").arg(value);
    case Kind::Bitrate:
        return QStringLiteral("%1k").arg(value);
    case Kind::CompressionLevel:
        return QString::number(value);
    }
    return {};
}

} // namespace

QString OutputQuality::text() const
{
    return quantityText(kind, value);
}

std::span<const OutputFormat> OutputFormat::all()
{
    return table;
}

const OutputFormat &OutputFormat::of(Id id)
{
    for (const OutputFormat &format : table) {
        if (format.id == id)
            return format;
    }
    return table.front();
}

const OutputFormat *OutputFormat::named(const QString &name)
{
    for (const OutputFormat &format : table) {
        if (name == QLatin1StringView(format.name))
            return &format;
    }
    return nullptr;
}

QString OutputFormat::names()
{
    QStringList names;
    for (const OutputFormat &format : table)
        names.append(QLatin1StringView(format.name));
    return names.join(QStringLiteral(", "));
}

std::optional<OutputQuality> OutputFormat::readQuality(const QString &text) const
{
    for (const QualityRange &range : qualities) {
        const std::optional<int> value = valueOfKind(range.kind, text);
        if (value && *value >= range.lowest && *value <= range.highest)
            return OutputQuality{range.kind, *value};
    }
    return std::nullopt;
}

QString OutputFormat::qualityValues() const
{
    QStringList ranges;
    for (const QualityRange &range : qualities)
        ranges.append(QStringLiteral("%1 to %2")
                          .arg(quantityText(range.kind, range.lowest), quantityText(range.kind, range.highest)));
    return ranges.join(QStringLiteral(", or "));
}

QStringList OutputFormat::qualityArguments(const std::optional<OutputQuality> &quality, int channels) const
{
    if (quality) {
        switch (quality->kind) {
        case Kind::VBRLevel:
            return {QStringLiteral("-q:a"), QString::number(quality->value)};
        case Kind::Bitrate:
            return {QStringLiteral("-b:a"), quality->text()};
        case Kind::CompressionLevel:
            return {QStringLiteral("-compression_level"), QString::number(quality->value)};
        }
    }
    if (defaultKilobitsPerChannel > 0) {
        int kilobits = defaultKilobitsPerChannel * (channels > 0 ? channels : 2);
        for (const QualityRange &range : qualities) {
            if (range.kind == Kind::Bitrate)
                kilobits = std::clamp(kilobits, range.lowest, range.highest);
        }
        return {QStringLiteral("-b:a"), quantityText(Kind::Bitrate, kilobits)};
    }
    if (defaultCompressionLevel >= 0)
        return {QStringLiteral("-compression_level"), QString::number(defaultCompressionLevel)};
    return {};
}

} // namespace tonvale
