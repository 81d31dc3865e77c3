// The loudness of one track as EBU R128 measures it (ITU-R BS.1770-4, EBU Tech 3342):
// the integrated loudness over gated 400 ms blocks, the loudness range over 3 s
// windows and the true peak, from the decoded samples as they come.
#pragma once

#include "extract/TruePeak.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tonvale {

class LoudnessMeter {
public:
    struct Measurement {
        // LUFS; nothing when no 400 ms block is louder than -70 LUFS (silence, or a
        // track shorter than a block), which leaves nothing to measure.
        std::optional<double> integrated;
        double threshold = -70; // LUFS: the relative gate the integrated loudness was taken above
        double range = 0;       // LU: the loudness range
        double truePeak = 0;    // dBTP; minus infinity for digital silence
        std::size_t frames = 0; // samples per channel measured
    };

    // A track of as many channels as `channelWeights` has, in the order its samples
    // come, each weighted as the measure says (weightsOf).
    LoudnessMeter(int sampleRate, std::vector<double> channelWeights);
    ~LoudnessMeter();
    LoudnessMeter(LoudnessMeter &&) noexcept;
    LoudnessMeter &operator=(LoudnessMeter &&) noexcept;

    // The weight of each channel of a layout as the sniffer names it ("5.1(side)",
    // "stereo", "FL+FR+LFE"): 0 for the low-frequency effects, 1.41 for the channels
    // behind and beside the listener, 1 for the others, and 1 for every channel of a
    // layout not known (nameless, or of another channel count).
    static std::vector<double> weightsOf(const QString &layout, int channels);

    // The next samples: 32-bit floats in the machine's byte order, the channels of
    // each sample side by side. Any number of bytes at a time; a sample cut between
    // two pieces is completed by the next.
    void feed(const QByteArray &bytes);

    // What the samples fed so far measure; the meter takes no more samples after it.
    Measurement finish();

private:
    void feedFrames(const float *frames, std::size_t count);
    void weighAndGate(const float *frames, std::size_t count);
    void endBlock();

public:
    // A second-order section of the K-weighting: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
    struct Section {
        double b0, b1, b2, a1, a2;
    };
    struct State; // one channel's memory of the K-weighting

private:
    std::vector<double> weights_;
    Section shelf_{};
    Section highPass_{};
    std::vector<State> filters_; // per channel
    TruePeak peak_;
    QByteArray partial_;         // the start of a frame cut off at the end of a piece
    std::vector<float> scratch_; // the whole frames of the latest piece
    std::size_t blockLength_;    // samples in 100 ms
    std::size_t inBlock_ = 0;
    std::vector<double> blockSums_; // per channel, over the current 100 ms
    std::vector<double> blocks_;    // the weighted energy of every 100 ms so far
    std::size_t frames_ = 0;
};

} // namespace tonvale
