// The converter's argument list for one input file: one group of arguments per audio
// track, each track copied or encoded (OutputFormat) into a file of its own.
#pragma once

#include "extract/AudioDetails.h"
#include "extract/OutputFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tonvale {

// The parts of an input path that output names are made from.
struct InputName {
    QString baseName;  // last component without its extension ("Trip.2020" for "Trip.2020.mkv")
    QString extension; // that extension without the dot ("mkv"); empty when there is none

    // A leading dot alone (".hidden") is part of the name, not an extension.
    static InputName fromPath(const QString &filePath);
};

// Extension of the output file for one track: the format's own ("mp3" in MP3 mode,
// "m4a", "flac"...); in copy mode the codec name for mp3, aac, ac3, dts, eac3 and
// mp2; "wav" for pcm_s16le, pcm_s32le and pcm_u8; the source extension for any other
// codec, or "mka" (Matroska audio holds any codec) when the source has no extension.
// Codec names compare case-sensitively.
QString outputExtension(const QString &codec, const QString &sourceExtension, OutputFormat::Id format);

// The part of an output name that says a track's language: its tag in lower case,
// keeping only a-z, 0-9 and '-' ("en-US" gives "en-us", "a/b" gives "ab"); empty when
// the tag is absent, empty or "und" (undetermined), or nothing is left.
QString languageNamePart(const QString &languageTag);

// One audio track as a job writes it.
struct OutputTrack {
    QString id;             // stream index, as decimal text
    QString codec;          // codec name
    int number = 0;         // 1-based among all of the file's audio tracks: the number its name carries
    QString languageTag;    // "" when untagged
    AudioDetails details{}; // channels, rate, depth, title; left empty, the encoders choose
    // Loudness normalisation: the gain in dB the track's decoded sound gets before
    // anything else, one linear factor, measured on the whole track before the
    // converter runs (ExtractionRunner, LoudnessPass). Every output written from the
    // track, each piece of it too, gets the same gain: TrackConversion::of puts
    // TrackConversion::gainFilter first in the track's filters. Nothing: the level is
    // left alone.
    std::optional<double> gain{};
};

// What the tags of a job's outputs need to know of its file.
struct SourceFacts {
    QString title;           // the file's title tag; "" when it has none
    int audioTrackCount = 0; // all of its audio tracks, chosen or not; 0: as many as are written
};

// How a job's tracks are written, laid out and named.
struct TrackLayout {
    OutputChoice output{};     // the format, its quality, tags
    bool singlePass = false;   // the input named once for all tracks
    bool nameLanguage = false; // "<base> <k>.<lang>.<ext>" where the track has a language
};

// A converter run for one input: its argument list and the files it writes.
struct ConverterArguments {
    QStringList arguments;   // the converter's full argument list
    QStringList outputPaths; // the output of each track, in track order
    int lossyToLossy = 0;    // tracks encoded from one lossy codec to another
};

// For each k of audioTrackIDs, in order: "-i", filePath, "-map", "0:<id>", "-c:a",
// copy or the encoder, its options (none for copy and for MP3 without a quality),
// "-y", "<outputFolderPath>/<base> <k+1>.<extension>".
// The input is named once per track, as the converter needs for each output.
// outputBaseName replaces the base name taken from filePath (the job list uses it
// so that a later input never overwrites an earlier one's outputs).
// audioCodecs must have at least as many entries as audioTrackIDs.
// Prints nothing and touches no file.
ConverterArguments buildConverterArguments(const QString &filePath, const QString &outputFolderPath,
                                           const QStringList &audioTrackIDs, const QStringList &audioCodecs,
                                           const OutputChoice &output,
                                           const std::optional<QString> &outputBaseName = std::nullopt);

// The general form behind both: the tracks given, each output numbered with its own
// number and, with nameLanguage, "<base> <k>.<lang>.<ext>" (languageNamePart). With
// tags chosen, each output whose container holds tags gets TrackConversion's tags:
// the track's title (else "<base> <k>" of the input's base name), its language, the
// album (the source's title, else that base name) and "<k>/<n>".
ConverterArguments buildTrackArguments(const QString &filePath, const QString &outputFolderPath,
                                       const QList<OutputTrack> &tracks, const TrackLayout &layout,
                                       const std::optional<QString> &outputBaseName = std::nullopt,
                                       const SourceFacts &source = {});

// The same outputs, names and codec choices from one reading of the input: "-i",
// filePath once, then for each track "-map", "0:<id>", "-c:a" and the rest, "-y",
// the output. The converter then opens and analyses the input once, not once per
// track.
ConverterArguments buildSinglePassArguments(const QString &filePath, const QString &outputFolderPath,
                                            const QStringList &audioTrackIDs, const QStringList &audioCodecs,
                                            const OutputChoice &output,
                                            const std::optional<QString> &outputBaseName = std::nullopt);

} // namespace tonvale
