// Fuzz target of the probe's reading: arbitrary bytes are taken as the sniffer's report
// on a real (tiny) file, through the same path as a probe that ran (FileProbe::fromReport),
// then the intake decision, the file row and the command line's JSON of both are made.
#include "FuzzCheck.h"

#include "probe/FileProbe.h"
#include "probe/FileRow.h"
#include "probe/Intake.h"
#include "probe/ProbeJson.h"
#include "json/JSONWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <iostream>

using namespace tonvale;
using fuzz::require;

namespace {

// The probe reads size and name from the file system, so the report is about a file
// that exists; made once per process.
const QString &mediaFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("clip.mkv"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write("not really media");
        return file;
    }();
    return path;
}

void checkRow(const FileProbe &probe, const std::uint8_t *data, std::size_t size)
{
    FileRow row = FileRow::fromProbe(probe);
    const qsizetype audio = row.audioCodecs.size();
    require(row.audioTrackIDs.size() == audio && row.audioLanguages.size() == audio
                && row.audioTrackChosen.size() == audio,
            "the row's audio lists are equally long");
    require(row.tracksInfo.size() == probe.tracksInfo().size(), "the row keeps every track");
    require(row.displayString == FileRow::audioSummary(row.tracksInfo), "a new row shows every audio track");

    // Leave out the audio tracks the input's bytes pick, as the track pane would.
    for (qsizetype i = 0; i < audio; ++i)
        row.chooseAudioTrack(i, size == 0 || data[std::size_t(i) % size] % 2 == 0);
    require(row.displayString == FileRow::audioSummary(row.tracksInfo, row.audioTrackChosen),
            "the summary follows the chosen tracks");
    require(row.allAudioTracksChosen() == !row.audioTrackChosen.contains(false), "all chosen means none left out");
    (void)JSONWriter::compact(ProbeJson::row(row, {true, true}).content());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Parse failures write a diagnostic line each; keep them off the fuzzer's output.
    static const bool quiet = (std::cout.setstate(std::ios::badbit), true);
    (void)quiet;

    const QByteArray report(reinterpret_cast<const char *>(data), qsizetype(size));
    const FileProbe probe = FileProbe::fromReport(mediaFile(), report);
    require(probe.outcome() == FileProbe::Outcome::Read || !probe.isValidMediaFile(),
            "a report that was not read describes no media");
    require(probe.probeProblem().isEmpty() == (probe.outcome() == FileProbe::Outcome::Read),
            "a problem is named exactly when the report was not read");

    static const QRegularExpression clock(QStringLiteral("^[0-9]{2,}:[0-5][0-9]:[0-5][0-9]\\.[0-9]{2}$"));
    require(clock.match(FileProbe::durationText(probe.duration())).hasMatch(), "the duration reads as a clock");

    (void)JSONWriter::compact(ProbeJson::probe(probe).content());
    for (const TrackInfo &track : probe.tracksInfo())
        (void)JSONWriter::compact(ProbeJson::track(track).content());

    const Intake::Decision decision = Intake::decide(probe);
    require(decision.taken == decision.reason.isEmpty(), "a refusal gives its reason");
    if (decision.taken)
        checkRow(probe, data, size);
    return 0;
}
