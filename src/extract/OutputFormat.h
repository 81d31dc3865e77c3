// The formats a run can write, as one table: the argument builder, the automatic job
// count and both front ends read it. A new format is one row here (and its words in
// the desktop application).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace tonvale {

// A quality the user chose for an encoding format.
struct OutputQuality {
    enum class Kind {
        VBRLevel,         // "V0" (best) to "V9": the encoder's variable bit rate scale
        Bitrate,          // "<N>k": kilobits per second for the whole track
        CompressionLevel, // "0" to "12": effort of a lossless encoder; the sound is the same
    };
    Kind kind = Kind::Bitrate;
    int value = 0;

    // As the user writes it: "V2", "192k", "8".
    QString text() const;

    friend bool operator==(const OutputQuality &, const OutputQuality &) = default;
};

struct OutputFormat {
    enum class Id { Copy, Matroska, MP3, AAC, Opus, FLAC, WAV };

    // One kind of quality a format takes, with its bounds (both included).
    struct QualityRange {
        OutputQuality::Kind kind;
        int lowest;
        int highest;
    };

    Id id;
    const char *name;                        // on the command line and in stored settings
    const char *codec;                       // the codec written; "" when each track keeps its own (copy, Matroska)
                                             // or the codec depends on the track (WAV: PCM at its depth)
    const char *encoder;                     // the converter's encoder for `codec`; "" as for codec
    const char *extension;                   // of every output; "" for copy, whose extension follows each codec
    bool encodes;                            // whether tracks in another codec are encoded (else copied as they are)
    bool lossy;                              // whether the encoder loses sound
    bool holdsTags;                          // whether every output's container holds tags
    const char *description;                 // what it writes, without a quality, in a few words of the usage text
    std::span<const QualityRange> qualities; // what --quality takes; empty: no quality
    int defaultKilobitsPerChannel;           // bit rate without a quality; 0: the encoder's own
    int defaultCompressionLevel;             // compression without a quality; -1: none given
    // How far the encoder's decoded peaks may overshoot the peaks it was given, in dB,
    // for two channels or more and for one: a normalised track leaves this much room
    // below the true-peak ceiling. 0 for a lossless format.
    double peakHeadroom;
    double monoPeakHeadroom;

    // Every row, in the order front ends list them; copy first, the default.
    static std::span<const OutputFormat> all();
    static const OutputFormat &of(Id id);
    // The row with this name, compared case-sensitively; nothing for an unknown name.
    static const OutputFormat *named(const QString &name);
    // Every row's name, in order, joined by ", " ("copy, mka, mp3, ...").
    static QString names();

    // `text` as a quality of this format, or nothing when it takes no such value.
    std::optional<OutputQuality> readQuality(const QString &text) const;
    // The values readQuality takes, for messages: "V0 to V9, or 32k to 320k".
    QString qualityValues() const;

    // The encoder's options for a quality, or, without one, for the default of this
    // format for a track of `channels` channels (0 when not known: two are assumed).
    QStringList qualityArguments(const std::optional<OutputQuality> &quality, int channels) const;

    // peakHeadroom or monoPeakHeadroom, for a track of `channels` channels.
    double headroomFor(int channels) const { return channels == 1 ? monoPeakHeadroom : peakHeadroom; }
};

// What a run writes: a format, its quality, whether outputs are tagged, and whether
// they are split at chapters.
struct OutputChoice {
    OutputFormat::Id format = OutputFormat::Id::Copy;
    std::optional<OutputQuality> quality{}; // only for a format that encodes; nothing: its default
    bool tags = false;                      // title, language, album and track number, nothing else
    bool splitChapters = false;             // one output per chapter of each track, for files with chapters
    // Loudness normalisation: the integrated loudness every track is brought to, in
    // LUFS (LoudnessTarget); only for a format that encodes. Nothing: as it is.
    std::optional<double> loudness{};

    const OutputFormat &row() const { return OutputFormat::of(format); }

    // The choice of the specified two modes: copy, or MP3 with the converter's defaults.
    static OutputChoice fromMP3Switch(bool forceMP3)
    {
        return {forceMP3 ? OutputFormat::Id::MP3 : OutputFormat::Id::Copy, std::nullopt, false};
    }
};

} // namespace tonvale
