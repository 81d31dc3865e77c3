// The converter's argument list for one input file: one group of eight arguments per
// audio track, each track copied (or encoded to MP3) into a file of its own.
#pragma once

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

// Extension of the output file for one track: "mp3" in MP3 mode; the codec name for
// mp3, aac, ac3, dts, eac3 and mp2; "wav" for pcm_s16le, pcm_s32le and pcm_u8; the
// source extension for any other codec, or "mka" (Matroska audio holds any codec)
// when the source has no extension. Codec names compare case-sensitively.
QString outputExtension(const QString &codec, const QString &sourceExtension, bool forceMP3);

// The "-c:a" value for one track: "libmp3lame" in MP3 mode unless the track is
// already mp3; "copy" otherwise.
QString converterCodecArgument(const QString &codec, bool forceMP3);

// A converter run for one input: its argument list and the files it writes.
struct ConverterArguments {
    QStringList arguments;   // the converter's full argument list
    QStringList outputPaths; // the output of each track, in track order
};

// For each k of audioTrackIDs, in order: "-i", filePath, "-map", "0:<id>", "-c:a",
// copy or libmp3lame, "-y", "<outputFolderPath>/<base> <k+1>.<extension>".
// The input is named once per track, as the converter needs for each output.
// outputBaseName replaces the base name taken from filePath (the job list uses it
// so that a later input never overwrites an earlier one's outputs).
// audioCodecs must have at least as many entries as audioTrackIDs.
// Prints nothing and touches no file.
ConverterArguments buildConverterArguments(const QString &filePath, const QString &outputFolderPath,
                                           const QStringList &audioTrackIDs, const QStringList &audioCodecs,
                                           bool forceMP3,
                                           const std::optional<QString> &outputBaseName = std::nullopt);

// The same outputs, names and codec choices from one reading of the input: "-i",
// filePath once, then for each track "-map", "0:<id>", "-c:a", copy or libmp3lame,
// "-y", the output. The converter then opens and analyses the input once, not once
// per track.
ConverterArguments buildSinglePassArguments(const QString &filePath, const QString &outputFolderPath,
                                            const QStringList &audioTrackIDs, const QStringList &audioCodecs,
                                            bool forceMP3,
                                            const std::optional<QString> &outputBaseName = std::nullopt);

} // namespace tonvale
