// What the converter arguments of a format need to know of one audio track beyond
// its codec: its own title, its channels, sample rate and, for lossless sound, depth.
#pragma once

#include <QString>

namespace tonvale {

class JSON;

struct AudioDetails {
    QString title;         // the track's own title tag; "" when it has none
    int channels = 0;      // 0 when not known
    QString channelLayout; // as the sniffer names it ("5.1(side)"); "" when not known
    int sampleRate = 0;    // Hz; 0 when not known
    int bitsPerSample = 0; // bits of a sample as the source stores them, when it says; else 0
    QString profile;       // the codec's profile ("DTS-HD MA"); "" when none

    // The details of one stream of a sniffer report.
    static AudioDetails fromStream(const JSON &stream);

    // Whether decoding `codec` (with this profile) gives back exactly what was recorded.
    static bool isLossless(const QString &codec, const QString &profile = {});

    // The bits per sample a track of `codec` carries: 16 for lossy sound (decoded to
    // floating point, 16 bits hold what it has), the PCM codec's own width, else the
    // source's word for it, else 16.
    int bitDepth(const QString &codec) const;
};

} // namespace tonvale
