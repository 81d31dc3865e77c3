// One file of the list: what intake keeps of a taken file once its probe is dropped.
// Both front ends build it with fromProbe; the desktop application adds the snapshot.
#pragma once

#include "probe/Chapter.h"
#include "probe/TrackInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tonvale {

class FileProbe;

// The words of an audio summary; a front end that shows it in another language
// passes its own.
struct AudioSummaryWords {
    QString noAudio; // a file without audio
    QString someOf;  // "%1 of %2": chosen tracks of all audio tracks
    static AudioSummaryWords english();
};

struct FileRow {
    QString validMedia = QStringLiteral("YES"); // a row exists only for a taken file
    QString filePath;                           // FileProbe::fileFullPath
    QString fileName;                           // last component of FileProbe::fileFullURL
    QString title;                              // the file's title tag; "" when it has none
    QList<TrackInfo> tracksInfo;                // every track, every kind, in probe order
    QByteArray snapShot;                        // JPEG bytes; empty until the desktop application renders one
    QStringList audioCodecs;                    // "trackCodec" of each audio track, in track order
    QStringList audioTrackIDs;                  // "trackID" of the same tracks; always as long as audioCodecs
    QStringList audioLanguages;                 // "trackLanguage" of the same tracks ("" when untagged)
    QList<bool> audioTrackChosen;               // whether each of the same tracks is to be extracted; all at first
    QString displayString;                      // "2 - aac(stereo), ac3(5.1)" or "Audio not present"
    qint64 fileSize = 0;
    QString fileSizeHuman;
    double duration = 0;
    bool hasAudioTrack = false;
    bool hasAudioTrackWhichHasMoreThanTwoChannels = false;
    // For a file found inside a folder that was added: the folder that holds it,
    // relative to that one ("Season 1"; "" directly inside it, or for a file added itself).
    QString foundInFolder;
    QList<Chapter> chapters; // FileProbe::chapters
    double startTime = 0;    // FileProbe::startTime

    // Everything but the snapshot, from a probe that intake took.
    static FileRow fromProbe(const FileProbe &probe);

    // The audio summary of a track list: count, " - ", then "codec(layout)" labels
    // joined by ", " with "(side)" dropped from the layout; "Audio not present" without audio.
    static QString audioSummary(const QList<TrackInfo> &tracks);

    // The same when only some audio tracks are chosen (`chosen` has one entry per
    // audio track, in order): "k of n - " then the labels of the chosen ones. With
    // every track chosen (or no entries) it is audioSummary.
    static QString audioSummary(const QList<TrackInfo> &tracks, const QList<bool> &chosen);
    // The same in other words.
    static QString audioSummary(const QList<TrackInfo> &tracks, const QList<bool> &chosen,
                                const AudioSummaryWords &words);

    // Chooses or leaves out audio track `index` (0-based among the audio tracks) and
    // brings displayString along.
    void chooseAudioTrack(qsizetype index, bool chosen);
    bool allAudioTracksChosen() const;
};

} // namespace tonvale
