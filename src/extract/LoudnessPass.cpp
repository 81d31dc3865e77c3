// The measuring run's arguments, its meters, and the arguments built again with the gains.
#include "extract/LoudnessPass.h"

#include "extract/ChapterSplit.h"

#include <algorithm>

#include "extract/TrackConversion.h"

namespace tonvale {

namespace {

// The descriptor of the first pipe (after the three standard streams).
constexpr int firstPipe = 3;
// What a track whose rate or channels the sniffer did not name is measured as.
constexpr int fallbackRate = 48000;
constexpr int fallbackChannels = 2;

// A track's sound as its pipe carries it, and the options that make it so.
struct PipedSound {
    int rate = 0;
    int channels = 0;
    QString layout;
    QStringList options;
};

PipedSound pipedSound(const OutputTrack &track, const OutputChoice &choice)
{
    const AudioDetails &details = track.details;
    PipedSound sound{details.sampleRate, details.channels, details.channelLayout,
                     TrackConversion::channelArguments(choice, details)};
    if (!sound.options.isEmpty()) {
        sound.channels = 2;
        sound.layout = QStringLiteral("stereo");
    } else if (sound.channels <= 0) {
        sound.options << QStringLiteral("-ac") << QString::number(fallbackChannels);
        sound.channels = fallbackChannels;
        sound.layout = QStringLiteral("stereo");
    }
    if (sound.rate <= 0) {
        sound.options << QStringLiteral("-ar") << QString::number(fallbackRate);
        sound.rate = fallbackRate;
    }
    return sound;
}

} // namespace

QStringList LoudnessPass::measuringArguments() const
{
    QStringList arguments{QStringLiteral("-i"), filePath};
    for (qsizetype k = 0; k < tracks.size(); ++k) {
        arguments << QStringLiteral("-map") << QStringLiteral("0:") + tracks.at(k).id
                  << pipedSound(tracks.at(k), layout.output).options << QStringLiteral("-c:a")
                  << QStringLiteral("pcm_f32le") << QStringLiteral("-f") << QStringLiteral("f32le")
                  << QStringLiteral("pipe:%1").arg(firstPipe + k);
    }
    return arguments;
}

std::vector<LoudnessMeter> LoudnessPass::meters() const
{
    std::vector<LoudnessMeter> meters;
    for (const OutputTrack &track : tracks) {
        const PipedSound sound = pipedSound(track, layout.output);
        meters.emplace_back(sound.rate, LoudnessMeter::weightsOf(sound.layout, sound.channels));
    }
    return meters;
}

QList<LoudnessGain> LoudnessPass::gainsFor(const QList<LoudnessMeter::Measurement> &measured) const
{
    QList<LoudnessGain> gains;
    for (qsizetype k = 0; k < tracks.size(); ++k) {
        const int channels = pipedSound(tracks.at(k), layout.output).channels;
        gains.append(LoudnessTarget::gainFor(target, measured.value(k), layout.output.row(), channels));
    }
    return gains;
}

ConverterArguments LoudnessPass::argumentsWith(const QList<LoudnessGain> &gains) const
{
    QList<OutputTrack> gained = tracks;
    for (qsizetype k = 0; k < gained.size() && k < gains.size(); ++k) {
        if (gains.at(k).limit != LoudnessGain::Limit::Unmeasured)
            gained[k].gain = gains.at(k).decibels;
    }
    return plan.pieces.isEmpty()
        ? buildTrackArguments(filePath, outputFolderPath, gained, layout, outputBaseName, source)
        : ChapterSplit::arguments(filePath, outputFolderPath, gained, layout, outputBaseName, source, plan);
}

QString LoudnessPass::outputOfTrack(qsizetype k, const QStringList &outputPaths) const
{
    // Every track is cut into the same pieces, written track by track.
    return outputPaths.value(k * std::max<qsizetype>(plan.pieces.size(), 1));
}

} // namespace tonvale
