// True peak by polyphase interpolation: a windowed-sinc filter gives the points between
// the samples, and stretches that cannot hold a new peak are passed over.
#include "extract/TruePeak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tonvale {

namespace {

// Samples the filter reads for each point between two samples: half before, half after.
// With 32, peaks agree with the converter's own meter (which resamples to 192 kHz)
// within 0.05 dB, full-band noise and clipped music included; 24 read those up to
// 0.25 dB low, 48 up to 0.3 dB high, at half as much work again.
constexpr int taps = 32;
// The band kept, as a share of the half sample rate, and the window's shape.
constexpr double passBand = 0.97;
constexpr double kaiserBeta = 9.0;
// Points whose filter window is this long are judged together before any is worked out.
constexpr std::size_t stretch = 64;

double besselI0(double x)
{
    double sum = 1;
    double term = 1;
    for (int k = 1; k < 60 && term > sum * 1e-17; ++k) {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

// The interpolation filter for `phases` points per sample period: for each point p
// of 1 to phases - 1 (0 is the sample itself), `taps` coefficients in the order of the
// samples they multiply, and the largest sum of absolute coefficients, which bounds
// how far above the samples in its reach a point can go.
struct Filter {
    std::vector<float> coefficients; // (phases - 1) * taps
    double gainBound = 1;

    explicit Filter(int phases)
    {
        const double half = taps / 2.0;
        for (int p = 1; p < phases; ++p) {
            double sum = 0;
            for (int k = 0; k < taps; ++k) {
                // The sample k of the window lies this far before the point.
                const double t = (half - 1 - k) + double(p) / phases;
                const double x = passBand * t;
                const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double u = t / half;
                const double window = besselI0(kaiserBeta * std::sqrt(std::max(0.0, 1 - u * u))) / besselI0(kaiserBeta);
                coefficients.push_back(float(passBand * sinc * window));
                sum += std::abs(coefficients.back());
            }
            gainBound = std::max(gainBound, sum);
        }
    }

    static const Filter &of(int phases)
    {
        static const Filter four(4);
        static const Filter two(2);
        return phases == 4 ? four : two;
    }
};

// Eight floats side by side, which both compilers turn into vector instructions (two
// halves where the processor has only the narrower ones).
using Eight = float __attribute__((vector_size(32)));

[[gnu::always_inline]] inline void multiplyAdd(Eight &sum, const Eight &weight, const float *x)
{
    Eight v;
    std::memcpy(&v, x, sizeof v);
    sum += weight * v;
}

[[gnu::always_inline]] inline void keepHighest(Eight &highest, const Eight &values)
{
    const Eight size = values < 0 ? -values : values;
    highest = size > highest ? size : highest;
}

[[gnu::always_inline]] inline float highestOf(const Eight &highest, float peak)
{
    for (int j = 0; j < 8; ++j)
        peak = std::max(peak, highest[j]);
    return peak;
}

// Four floats side by side, the width every processor of this kind has.
using Four = float __attribute__((vector_size(16)));

// The largest absolute value of x[0 .. count), at least `peak`.
float samplesPeak(const float *x, std::size_t count, float peak)
{
    Four highest{};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Four v;
        std::memcpy(&v, x + i, sizeof v);
        v = v < 0 ? -v : v;
        highest = v > highest ? v : highest;
    }
    for (; i < count; ++i)
        peak = std::max(peak, std::abs(x[i]));
    for (int j = 0; j < 4; ++j)
        peak = std::max(peak, highest[j]);
    return peak;
}

// The largest absolute value of the points between the samples of x[0 .. count + taps - 1),
// at least `peak`. Thirty-two points are worked out at once, in four independent sums
// of eight, so that no multiply-add waits for the one before.
[[gnu::always_inline]] inline float pointsPeak(const float *x, std::size_t count, const float *coefficients, int phases,
                                               float peak)
{
    Eight highest{};
    for (int p = 0; p + 1 < phases; ++p) {
        const float *h = coefficients + std::ptrdiff_t(p) * taps;
        std::size_t i = 0;
        for (; i + 32 <= count; i += 32) {
            Eight a{}, b{}, c{}, d{};
            for (int k = 0; k < taps; ++k) {
                const Eight weight = Eight{} + h[k];
                const float *at = x + i + std::size_t(k);
                multiplyAdd(a, weight, at);
                multiplyAdd(b, weight, at + 8);
                multiplyAdd(c, weight, at + 16);
                multiplyAdd(d, weight, at + 24);
            }
            keepHighest(highest, a);
            keepHighest(highest, b);
            keepHighest(highest, c);
            keepHighest(highest, d);
        }
        for (; i < count; ++i) {
            float sum = 0;
            for (int k = 0; k < taps; ++k)
                sum += h[k] * x[i + std::size_t(k)];
            peak = std::max(peak, std::abs(sum));
        }
    }
    return highestOf(highest, peak);
}

float pointsPeakPlain(const float *x, std::size_t count, const float *coefficients, int phases, float peak)
{
    return pointsPeak(x, count, coefficients, phases, peak);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same with the wider vector instructions most processors of the last decade have.
[[gnu::target("avx2,fma")]] float pointsPeakWide(const float *x, std::size_t count, const float *coefficients,
                                                 int phases, float peak)
{
    return pointsPeak(x, count, coefficients, phases, peak);
}

bool hasWideVectors()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#endif

float pointsPeakFast(const float *x, std::size_t count, const float *coefficients, int phases, float peak)
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool wide = hasWideVectors();
    if (wide)
        return pointsPeakWide(x, count, coefficients, phases, peak);
#endif
    return pointsPeakPlain(x, count, coefficients, phases, peak);
}

} // namespace

TruePeak::TruePeak(int sampleRate, int channels)
    : phases_(sampleRate < 96000        ? 4
                  : sampleRate < 192000 ? 2
                                        : 1),
      windows_(std::size_t(std::max(channels, 0)), std::vector<float>(std::size_t(taps - 1), 0.0f))
{}

void TruePeak::feed(const float *frames, std::size_t count)
{
    const std::size_t channels = windows_.size();
    if (count == 0 || channels == 0)
        return;
    if (channels == 1 || phases_ == 1)
        peak_ = std::max(peak_, double(samplesPeak(frames, count * channels, 0)));
    if (phases_ == 1)
        return;
    for (std::size_t c = 0; c < channels; ++c) {
        std::vector<float> &window = windows_[c];
        const std::size_t kept = window.size();
        window.resize(kept + count);
        for (std::size_t i = 0; i < count; ++i)
            window[kept + i] = frames[i * channels + c];
        if (channels > 1)
            peak_ = std::max(peak_, double(samplesPeak(window.data() + kept, count, 0)));
    }
    // Every channel's samples first: the loudest sets the bar that lets the stretches
    // of the quieter ones be passed over.
    for (std::vector<float> &window : windows_)
        scan(window, count);
}

void TruePeak::finish()
{
    if (phases_ == 1)
        return;
    // The points up to the last sample need the filter's reach after it.
    for (std::vector<float> &window : windows_) {
        window.insert(window.end(), std::size_t(taps / 2), 0.0f);
        scan(window, std::size_t(taps / 2));
    }
}

void TruePeak::scan(std::vector<float> &window, std::size_t count)
{
    const Filter &filter = Filter::of(phases_);
    float peak = float(peak_);
    for (std::size_t start = 0; start < count; start += stretch) {
        const std::size_t points = std::min(stretch, count - start);
        const float *x = window.data() + start;
        // A point is at most gainBound times the largest sample in its reach: a stretch
        // whose samples are all too small for a new peak is passed over.
        const float reach = samplesPeak(x, points + std::size_t(taps - 1), 0);
        if (double(reach) * filter.gainBound <= double(peak))
            continue;
        peak = pointsPeakFast(x, points, filter.coefficients.data(), phases_, peak);
    }
    peak_ = std::max(peak_, double(peak));
    window.erase(window.begin(), window.end() - (taps - 1));
}

} // namespace tonvale
