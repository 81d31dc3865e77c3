// The row of a taken file; its audio lists are built in one pass so that
// "audioCodecs" and "audioTrackIDs" always pair up track by track.
#include "probe/FileRow.h"

#include "probe/FileProbe.h"
#include "tools/FileName.h"

namespace tonvale {

namespace {

// "codec(layout)" of one audio track; "5.1(side)" and "5.1" are the same to a
// listener, so the list shows the short form.
QString audioLabel(const TrackInfo &track)
{
    QString layout = track.trackSpecialInfo;
    layout.remove(QStringLiteral("(side)"));
    return layout.isEmpty() ? track.trackCodec : track.trackCodec + QLatin1Char('(') + layout + QLatin1Char(')');
}

} // namespace

AudioSummaryWords AudioSummaryWords::english()
{
    return {QStringLiteral("Audio not present"), QStringLiteral("%1 of %2")};
}

QString FileRow::audioSummary(const QList<TrackInfo> &tracks)
{
    return audioSummary(tracks, {});
}

QString FileRow::audioSummary(const QList<TrackInfo> &tracks, const QList<bool> &chosen)
{
    return audioSummary(tracks, chosen, AudioSummaryWords::english());
}

QString FileRow::audioSummary(const QList<TrackInfo> &tracks, const QList<bool> &chosen, const AudioSummaryWords &words)
{
    QStringList labels;
    qsizetype audioCount = 0;
    for (const TrackInfo &track : tracks) {
        if (track.trackType != TrackInfo::audio)
            continue;
        // `value` gives true past the end of `chosen`, so missing entries count as chosen. With
        // three audio tracks and chosen {true, false}, the third counts as chosen: 2 labels of 3,
        // "2 of 3 - …".
        if (chosen.value(audioCount++, true))
            labels.append(audioLabel(track));
    }
    if (audioCount == 0)
        return words.noAudio;
    const QString count = labels.size() == audioCount ? QString::number(audioCount)
                                                      : words.someOf.arg(labels.size()).arg(audioCount);
    // With every audio track left out the text is the count alone, such as "0 of 3", with no dash.
    if (labels.isEmpty())
        return count;
    return count + QStringLiteral(" - ") + labels.join(QStringLiteral(", "));
}

void FileRow::chooseAudioTrack(qsizetype index, bool chosen)
{
    // An index outside the audio tracks, or an unchanged choice, returns without rebuilding
    // displayString.
    if (index < 0 || index >= audioTrackChosen.size() || audioTrackChosen[index] == chosen)
        return;
    audioTrackChosen[index] = chosen;
    displayString = audioSummary(tracksInfo, audioTrackChosen);
}

bool FileRow::allAudioTracksChosen() const
{
    // An empty list, as for a file without audio, counts as all chosen.
    return !audioTrackChosen.contains(false);
}

FileRow FileRow::fromProbe(const FileProbe &probe)
{
    FileRow row;
    row.filePath = probe.fileFullPath().value_or(QString());
    // The name is the part of the path after the last '/', passed through FileName::forDisplay.
    row.fileName = FileName::forDisplay(row.filePath.section(QLatin1Char('/'), -1));
    row.tracksInfo = probe.tracksInfo();
    for (const MetadataEntry &entry : probe.metadata()) {
        if (entry.key == QStringLiteral("Title"))
            row.title = entry.value;
    }
    // The four audio lists grow in the same loop, so entry k of each belongs to the same track.
    // Every track starts chosen.
    for (const TrackInfo &track : row.tracksInfo) {
        if (track.trackType != TrackInfo::audio)
            continue;
        row.audioCodecs.append(track.trackCodec);
        row.audioTrackIDs.append(track.trackID);
        row.audioLanguages.append(track.trackLanguage);
        row.audioTrackChosen.append(true);
    }
    // The one-argument form is enough here because every track starts chosen.
    row.displayString = audioSummary(row.tracksInfo);
    // A size that could not be read becomes 0 here.
    row.fileSize = qint64(probe.fileSize().value_or(0));
    row.fileSizeHuman = probe.fileSizeHuman().value_or(QString());
    row.duration = probe.duration();
    row.hasAudioTrack = probe.hasAudioTrack();
    row.hasAudioTrackWhichHasMoreThanTwoChannels = probe.hasAudioTrackWhichHasMoreThanTwoChannels();
    row.chapters = probe.chapters();
    row.startTime = probe.startTime();
    return row;
}

} // namespace tonvale
