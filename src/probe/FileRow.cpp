// The row of a taken file; its audio lists are built in one pass so that
// "audioCodecs" and "audioTrackIDs" always pair up track by track.
#include "probe/FileRow.h"

#include "probe/FileProbe.h"

namespace tonvale {

QString FileRow::audioSummary(const QList<TrackInfo> &tracks)
{
    QStringList labels;
    for (const TrackInfo &track : tracks) {
        if (track.trackType != TrackInfo::audio)
            continue;
        // "5.1(side)" and "5.1" are the same to a listener; the list shows the short form.
        QString layout = track.trackSpecialInfo;
        layout.remove(QStringLiteral("(side)"));
        labels.append(layout.isEmpty() ? track.trackCodec : track.trackCodec + QLatin1Char('(') + layout + QLatin1Char(')'));
    }
    if (labels.isEmpty())
        return QStringLiteral("Audio not present");
    return QString::number(labels.size()) + QStringLiteral(" - ") + labels.join(QStringLiteral(", "));
}

FileRow FileRow::fromProbe(const FileProbe &probe)
{
    FileRow row;
    row.filePath = probe.fileFullPath().value_or(QString());
    row.fileName = probe.fileFullURL().value_or(QUrl()).fileName();
    row.tracksInfo = probe.tracksInfo();
    for (const TrackInfo &track : row.tracksInfo) {
        if (track.trackType != TrackInfo::audio)
            continue;
        row.audioCodecs.append(track.trackCodec);
        row.audioTrackIDs.append(track.trackID);
    }
    row.displayString = audioSummary(row.tracksInfo);
    row.fileSize = qint64(probe.fileSize().value_or(0));
    row.fileSizeHuman = probe.fileSizeHuman().value_or(QString());
    row.duration = probe.duration();
    row.hasAudioTrack = probe.hasAudioTrack();
    row.hasAudioTrackWhichHasMoreThanTwoChannels = probe.hasAudioTrackWhichHasMoreThanTwoChannels();
    return row;
}

} // namespace tonvale
