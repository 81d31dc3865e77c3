// Reading a track's sound from the sniffer's report, and what is lossless.
#include "extract/AudioDetails.h"

#include "json/JSON.h"

#include <QRegularExpression>

namespace tonvale {

namespace {

QString text(const JSON &value)
{
    return QString::fromStdString(value.stringValue());
}

// The sniffer writes some numbers as JSON numbers and others as text ("48000").
int number(const JSON &value)
{
    if (const std::optional<std::int64_t> whole = value.int_())
        return int(*whole);
    return text(value).toInt();
}

// The width of a PCM codec, from its name: 24 for "pcm_s24le", 32 for "pcm_f32be".
int pcmWidth(const QString &codec)
{
    static const QRegularExpression width(QStringLiteral("^pcm_[suf](8|16|24|32|64)"));
    const QRegularExpressionMatch match = width.match(codec);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

AudioDetails AudioDetails::fromStream(const JSON &stream)
{
    AudioDetails details;
    details.title = text(stream[{"tags", "title"}]);
    details.channels = number(stream["channels"]);
    details.channelLayout = text(stream["channel_layout"]);
    details.sampleRate = number(stream["sample_rate"]);
    details.bitsPerSample = number(stream["bits_per_raw_sample"]);
    if (details.bitsPerSample == 0)
        details.bitsPerSample = number(stream["bits_per_sample"]);
    details.profile = text(stream["profile"]);
    return details;
}

bool AudioDetails::isLossless(const QString &codec, const QString &profile)
{
    static const QStringList lossless{QStringLiteral("flac"), QStringLiteral("alac"),    QStringLiteral("truehd"),
                                      QStringLiteral("mlp"),  QStringLiteral("wavpack"), QStringLiteral("tta"),
                                      QStringLiteral("ape"),  QStringLiteral("tak"),     QStringLiteral("s302m")};
    if (codec.startsWith(QStringLiteral("pcm_")) || lossless.contains(codec))
        return true;
    // DTS-HD Master Audio decodes to the studio's samples; its core alone does not.
    return codec == QStringLiteral("dts") && profile.contains(QStringLiteral("MA"));
}

int AudioDetails::bitDepth(const QString &codec) const
{
    if (!isLossless(codec, profile))
        return 16;
    if (const int width = pcmWidth(codec))
        return width;
    return bitsPerSample > 0 ? bitsPerSample : 16;
}

} // namespace tonvale
