// The true peak of a track: the highest absolute value its channels reach at and
// between their samples, as a converter's reconstruction gives them back. Kept below a
// ceiling, it keeps a normalised track from clipping once it is decoded.
#pragma once

#include <cstddef>
#include <vector>

namespace tonvale {

class TruePeak {
public:
    // A track of `channels` channels sampled at `sampleRate` Hz. Below 96 kHz it is
    // read four times over, below 192 kHz twice, and as it is above.
    TruePeak(int sampleRate, int channels);

    // The next `count` samples of every channel, the channels of each side by side;
    // any number at a time.
    void feed(const float *frames, std::size_t count);

    // The highest absolute value so far, as a linear amplitude (1 is full scale); 0
    // before any sample. Samples still within the filter's reach of the end count
    // once the filter has seen them: call finish() first.
    double peak() const { return peak_; }

    // Reads the last samples against silence after them, as the decoded end is.
    void finish();

private:
    void scan(std::vector<float> &window, std::size_t count);

    int phases_; // points per sample period; 1 reads the samples alone
    // Per channel: the filter's reach before the new samples, then the samples.
    std::vector<std::vector<float>> windows_;
    double peak_ = 0;
};

} // namespace tonvale
