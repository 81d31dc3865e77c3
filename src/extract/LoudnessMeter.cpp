// K-weighting, gating and the loudness range over 100 ms blocks; the true peak per
// channel (TruePeak).
#include "extract/LoudnessMeter.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace tonvale {

namespace {

using Section = LoudnessMeter::Section;

// The two stages of the K-weighting for any sample rate, from the analogue filters
// the measure's 48 kHz coefficients come from: a shelf that lifts the highs by about
// 4 dB, then a high-pass that leaves out the lowest bass.
Section shelfAt(double sampleRate)
{
    constexpr double frequency = 1681.974450955533;
    constexpr double gainDb = 3.999843853973347;
    constexpr double q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * frequency / sampleRate);
    const double high = std::pow(10.0, gainDb / 20.0);
    const double band = std::pow(high, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(high + band * k / q + k * k) / a0, 2 * (k * k - high) / a0, (high - band * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Section highPassAt(double sampleRate)
{
    constexpr double frequency = 38.13547087602444;
    constexpr double q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * frequency / sampleRate);
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// Loudness of a mean square (weighted over the channels), in LUFS.
double loudnessOf(double energy)
{
    return -0.691 + 10 * std::log10(energy);
}

constexpr double absoluteGate = -70;
constexpr double integratedGate = -10;      // LU below the blocks above the absolute gate
constexpr double rangeGate = -20;           // the same for the loudness range
constexpr std::size_t gatingBlocks = 4;     // 400 ms
constexpr std::size_t shortTermBlocks = 30; // 3 s

// The weights of each channel of the layouts the converter names.
struct LayoutChannels {
    const char *name;
    const char *channels;
};
constexpr LayoutChannels layouts[] = {
    {"mono", "FC"},
    {"stereo", "FL+FR"},
    {"2.1", "FL+FR+LFE"},
    {"3.0", "FL+FR+FC"},
    {"3.0(back)", "FL+FR+BC"},
    {"4.0", "FL+FR+FC+BC"},
    {"quad", "FL+FR+BL+BR"},
    {"quad(side)", "FL+FR+SL+SR"},
    {"3.1", "FL+FR+FC+LFE"},
    {"5.0", "FL+FR+FC+BL+BR"},
    {"5.0(side)", "FL+FR+FC+SL+SR"},
    {"4.1", "FL+FR+FC+LFE+BC"},
    {"5.1", "FL+FR+FC+LFE+BL+BR"},
    {"5.1(side)", "FL+FR+FC+LFE+SL+SR"},
    {"6.0", "FL+FR+FC+BC+SL+SR"},
    {"6.0(front)", "FL+FR+FLC+FRC+SL+SR"},
    {"hexagonal", "FL+FR+FC+BL+BR+BC"},
    {"6.1", "FL+FR+FC+LFE+BC+SL+SR"},
    {"6.1(back)", "FL+FR+FC+LFE+BL+BR+BC"},
    {"6.1(front)", "FL+FR+LFE+FLC+FRC+SL+SR"},
    {"7.0", "FL+FR+FC+BL+BR+SL+SR"},
    {"7.0(front)", "FL+FR+FC+FLC+FRC+SL+SR"},
    {"7.1", "FL+FR+FC+LFE+BL+BR+SL+SR"},
    {"7.1(wide)", "FL+FR+FC+LFE+BL+BR+FLC+FRC"},
    {"7.1(wide-side)", "FL+FR+FC+LFE+FLC+FRC+SL+SR"},
    {"octagonal", "FL+FR+FC+BL+BR+BC+SL+SR"},
    {"downmix", "DL+DR"},
};

double weightOfChannel(const QString &channel)
{
    static const QStringList effects{QStringLiteral("LFE"), QStringLiteral("LFE2")};
    static const QStringList surround{QStringLiteral("BL"),  QStringLiteral("BC"),  QStringLiteral("BR"),
                                      QStringLiteral("SL"),  QStringLiteral("SR"),  QStringLiteral("TBL"),
                                      QStringLiteral("TBC"), QStringLiteral("TBR"), QStringLiteral("SDL"),
                                      QStringLiteral("SDR")};
    if (effects.contains(channel))
        return 0;
    return surround.contains(channel) ? 1.41 : 1.0;
}

} // namespace

struct LoudnessMeter::State {
    // The last two inputs, shelf outputs and high-pass outputs. Kept in the direct
    // form, each output waits for one multiply-add on the one before.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
};

namespace {

using State = LoudnessMeter::State;

[[gnu::always_inline]] inline double weigh(const Section &shelf, const Section &highPass, State &m, double x)
{
    const double y = (shelf.b0 * x + shelf.b1 * m.x1 + shelf.b2 * m.x2 - shelf.a2 * m.y2) - shelf.a1 * m.y1;
    const double z = (highPass.b0 * y + highPass.b1 * m.y1 + highPass.b2 * m.y2 - highPass.a2 * m.z2)
        - highPass.a1 * m.z1;
    m.x2 = m.x1;
    m.x1 = x;
    m.y2 = m.y1;
    m.y1 = y;
    m.z2 = m.z1;
    m.z1 = z;
    return z;
}

// The K-weighted energy of channel `c` of `count` frames of `channels` samples,
// added to `sum`. The filter's memory is worked on as a local, kept in registers.
void weighOne(const Section shelf, const Section highPass, State &memory, const float *frames, std::size_t count,
              std::size_t channels, std::size_t c, double &sum)
{
    State m = memory;
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double z = weigh(shelf, highPass, m, double(frames[i * channels + c]));
        total += z * z;
    }
    memory = m;
    sum += total;
}

// Two doubles side by side: two channels' filters in one register each.
using Two = double __attribute__((vector_size(16)));

// The same for channels c and c + 1 at once, the two filters side by side in vector
// registers. The high-pass's numerator is 1, -2, 1 at every rate.
void weighTwo(const Section shelf, const Section highPass, State &first, State &second, const float *frames,
              std::size_t count, std::size_t channels, std::size_t c, double *sums)
{
    const auto both = [](double value) { return Two{value, value}; };
    const Two b0 = both(shelf.b0), b1 = both(shelf.b1), b2 = both(shelf.b2);
    const Two a1 = both(shelf.a1), a2 = both(shelf.a2);
    const Two c1 = both(highPass.a1), c2 = both(highPass.a2);
    Two x1{first.x1, second.x1}, x2{first.x2, second.x2};
    Two y1{first.y1, second.y1}, y2{first.y2, second.y2};
    Two z1{first.z1, second.z1}, z2{first.z2, second.z2};
    Two total{};
    for (std::size_t i = 0; i < count; ++i) {
        const float *frame = frames + i * channels + c;
        const Two x{double(frame[0]), double(frame[1])};
        const Two y = (b0 * x + b1 * x1 + b2 * x2 - a2 * y2) - a1 * y1;
        const Two z = (y - 2 * y1 + y2 - c2 * z2) - c1 * z1;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        z2 = z1;
        z1 = z;
        total += z * z;
    }
    first = {x1[0], x2[0], y1[0], y2[0], z1[0], z2[0]};
    second = {x1[1], x2[1], y1[1], y2[1], z1[1], z2[1]};
    sums[0] += total[0];
    sums[1] += total[1];
}

} // namespace

LoudnessMeter::LoudnessMeter(int sampleRate, std::vector<double> channelWeights)
    : weights_(std::move(channelWeights)),
      peak_(sampleRate, int(weights_.size())),
      blockLength_(std::size_t(std::max<long>(std::lround(sampleRate / 10.0), 1))),
      blockSums_(weights_.size(), 0.0)
{
    const double rate = std::max(sampleRate, 1);
    shelf_ = shelfAt(rate);
    highPass_ = highPassAt(rate);
    filters_.assign(weights_.size(), State{});
}

LoudnessMeter::~LoudnessMeter() = default;
LoudnessMeter::LoudnessMeter(LoudnessMeter &&) noexcept = default;
LoudnessMeter &LoudnessMeter::operator=(LoudnessMeter &&) noexcept = default;

std::vector<double> LoudnessMeter::weightsOf(const QString &layout, int channels)
{
    std::vector<double> weights(std::size_t(std::max(channels, 0)), 1.0);
    QString named = layout;
    for (const LayoutChannels &known : layouts) {
        if (layout == QLatin1StringView(known.name))
            named = QLatin1StringView(known.channels);
    }
    const QStringList parts = named.split(QLatin1Char('+'));
    if (parts.size() != channels)
        return weights;
    for (qsizetype c = 0; c < parts.size(); ++c)
        weights[std::size_t(c)] = weightOfChannel(parts.at(c));
    return weights;
}

void LoudnessMeter::feed(const QByteArray &bytes)
{
    const std::size_t frameBytes = weights_.size() * sizeof(float);
    if (frameBytes == 0)
        return;
    // Copied out once, as the bytes need not lie where floats may: first what
    // completes the frame the last piece cut off, then the whole frames.
    const std::size_t kept = std::size_t(partial_.size());
    const std::size_t total = kept + std::size_t(bytes.size());
    const std::size_t count = total / frameBytes;
    scratch_.resize(count * weights_.size());
    if (count > 0) {
        auto *into = reinterpret_cast<char *>(scratch_.data());
        std::memcpy(into, partial_.constData(), kept);
        std::memcpy(into + kept, bytes.constData(), count * frameBytes - kept);
        partial_ = bytes.mid(qsizetype(count * frameBytes - kept));
    } else {
        partial_ += bytes;
    }
    feedFrames(scratch_.data(), count);
}

void LoudnessMeter::feedFrames(const float *frames, std::size_t count)
{
    weighAndGate(frames, count);
    peak_.feed(frames, count);
    frames_ += count;
}

void LoudnessMeter::weighAndGate(const float *frames, std::size_t count)
{
    const std::size_t channels = weights_.size();
    std::size_t i = 0;
    while (i < count) {
        // Up to the end of the current 100 ms block, two channels at a time.
        const std::size_t span = std::min(count - i, blockLength_ - inBlock_);
        const float *start = frames + i * channels;
        std::size_t c = 0;
        for (; c + 2 <= channels; c += 2)
            weighTwo(shelf_, highPass_, filters_[c], filters_[c + 1], start, span, channels, c, &blockSums_[c]);
        if (c < channels)
            weighOne(shelf_, highPass_, filters_[c], start, span, channels, c, blockSums_[c]);
        i += span;
        inBlock_ += span;
        if (inBlock_ == blockLength_)
            endBlock();
    }
}

void LoudnessMeter::endBlock()
{
    double energy = 0;
    for (std::size_t c = 0; c < weights_.size(); ++c) {
        energy += weights_[c] * blockSums_[c];
        blockSums_[c] = 0;
    }
    blocks_.push_back(energy / double(blockLength_));
    inBlock_ = 0;
}

namespace {

// The mean energies of every window of `length` 100 ms blocks, one step of 100 ms apart.
std::vector<double> windows(const std::vector<double> &blocks, std::size_t length)
{
    std::vector<double> means;
    double sum = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        sum += blocks[i];
        if (i >= length)
            sum -= blocks[i - length];
        if (i + 1 >= length)
            means.push_back(std::max(sum, 0.0) / double(length));
    }
    return means;
}

// The windows louder than the absolute gate, then than the relative gate `below` LU
// under their mean; the relative gate itself.
std::vector<double> gated(const std::vector<double> &energies, double below, double &relativeGate)
{
    double sum = 0;
    std::size_t count = 0;
    for (const double energy : energies) {
        if (energy > 0 && loudnessOf(energy) > absoluteGate) {
            sum += energy;
            ++count;
        }
    }
    relativeGate = count > 0 ? loudnessOf(sum / double(count)) + below : absoluteGate;
    std::vector<double> kept;
    for (const double energy : energies) {
        if (energy > 0 && loudnessOf(energy) > absoluteGate && loudnessOf(energy) > relativeGate)
            kept.push_back(energy);
    }
    return kept;
}

// The loudness range: the spread from the 10th to the 95th percentile of the gated
// short-term loudness.
double rangeOf(const std::vector<double> &blocks)
{
    double gate = 0;
    std::vector<double> kept = gated(windows(blocks, shortTermBlocks), rangeGate, gate);
    if (kept.size() < 2)
        return 0;
    std::vector<double> levels;
    for (const double energy : kept)
        levels.push_back(loudnessOf(energy));
    std::sort(levels.begin(), levels.end());
    const auto at = [&levels](double share) {
        return levels[std::size_t(std::lround(share * double(levels.size() - 1)))];
    };
    return at(0.95) - at(0.10);
}

} // namespace

LoudnessMeter::Measurement LoudnessMeter::finish()
{
    Measurement measured;
    measured.frames = frames_;
    peak_.finish();
    const double peak = peak_.peak();
    measured.truePeak = peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity();
    const std::vector<double> kept = gated(windows(blocks_, gatingBlocks), integratedGate, measured.threshold);
    if (!kept.empty()) {
        double sum = 0;
        for (const double energy : kept)
            sum += energy;
        measured.integrated = loudnessOf(sum / double(kept.size()));
    }
    measured.range = rangeOf(blocks_);
    return measured;
}

} // namespace tonvale
