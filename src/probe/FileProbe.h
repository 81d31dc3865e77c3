// The description of one media file: runs the sniffer on it, reads its JSON report
// and keeps flags, numbers, sizes, track infos and metadata as a read-only record.
#pragma once

#include "probe/Chapter.h"
#include "probe/MetadataEntry.h"
#include "probe/TrackInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <optional>

namespace tonvale {

class FileProbe {
public:
    // How the probe went. Anything but Read leaves the file not valid; the detail
    // text beside it says more, for people.
    enum class Outcome {
        Read,               // the report was read (it may still describe no usable media)
        SnifferMissing,     // no sniffer where the resources are
        FailedToStart,      // the sniffer is there but could not be started
        TimedOut,           // stopped at the time limit
        Cancelled,          // stopped by the caller's cancel
        ReportDoesNotParse, // the output is not a JSON report; detail: the parser's message
        ReportCarriesError, // the report is an error; detail: its error string
    };

    // A probe that has not exited by then is killed (a FIFO with no writer never ends)
    // and its output treated as a report that does not parse.
    static constexpr std::chrono::milliseconds defaultTimeLimit{20000};

    // Runs `sniffer` on fullPath with the fixed nine arguments and fills the record.
    // Never fails: a problem leaves the flags saying so and probeProblem saying why.
    // Blocks the calling thread; safe on any thread. When `cancel` becomes true the
    // running probe is stopped at once and the file reads as not probed.
    explicit FileProbe(const QString &fullPath, std::chrono::milliseconds timeLimit = defaultTimeLimit,
                       const std::atomic<bool> *cancel = nullptr);

    // The same record built from report bytes as the sniffer would have written them
    // (tests, or a report obtained elsewhere). The file-system facts are still read from fullPath.
    static FileProbe fromReport(const QString &fullPath, const QByteArray &report);

    // The nine arguments the sniffer is started with for this path.
    static QStringList snifferArguments(const QString &fullPath);

    // Size of the file at path, or 0 (with a diagnostic line) when it cannot be read.
    static quint64 fileSizeInBytes(const QString &path);
    // The text of a size that could not be read.
    static inline const QString unknownSizeText = QStringLiteral("Unknown File Size");
    // The size in decimal units ("1.2 MB"), or unknownSizeText (with a diagnostic line).
    static QString fileSizeText(const QString &path);
    // Seconds as hours:minutes:seconds.hundredths ("01:23:45.60"); whole seconds truncated,
    // hundredths rounded. Non-finite or negative values give "00:00:00.00".
    static QString durationText(double seconds);

    bool hasErrors() const { return hasErrors_; }
    bool isValidMediaFile() const { return isValidMediaFile_; }
    bool isEncrypted() const { return isEncrypted_; }
    qint64 numberOfStreams() const { return numberOfStreams_; }
    bool hasVideoTrack() const { return video_.hasVideoTrack; }
    bool hasAudioTrack() const { return hasAudioTrack_; }
    bool hasSubtitleTrack() const { return hasSubtitleTrack_; }
    bool hasAudioTrackWhichHasMoreThanTwoChannels() const { return hasAudioTrackWhichHasMoreThanTwoChannels_; }
    double duration() const { return duration_; }
    qint64 bitRate() const { return bitRate_; }
    std::optional<qint64> videoWidth() const { return video_.width; }
    std::optional<qint64> videoHeight() const { return video_.height; }
    std::optional<double> videoRatio() const { return video_.ratio; }
    const QList<TrackInfo> &tracksInfo() const { return tracksInfo_; }
    const QList<MetadataEntry> &metadata() const { return metadata_; } // twelve entries for a valid file
    const QList<Chapter> &chapters() const { return chapters_; }       // in the report's order
    // Where the container's time starts (seconds): the converter counts from here, so
    // a chapter's time less this is where the converter meets it. 0 when not said.
    double startTime() const { return startTime_; }
    std::optional<quint64> fileSize() const { return fileSize_; }
    std::optional<QString> fileSizeHuman() const { return fileSizeHuman_; }
    std::optional<QString> fileFullPath() const { return fileFullPath_; }
    std::optional<QUrl> fileFullURL() const { return fileFullURL_; }

    Outcome outcome() const { return outcome_; }
    const QString &outcomeDetail() const { return outcomeDetail_; }
    // Whether the sniffer could not be run at all (missing or failed to start).
    bool snifferUnavailable() const
    {
        return outcome_ == Outcome::SnifferMissing || outcome_ == Outcome::FailedToStart;
    }

    // Whether the sniffer read the file and found no media in it: its report says the
    // data is in no format it knows (an empty file, a text, a document), or lists no
    // streams, or the file is a ".txt". A file it could not open or finish reading
    // (no permission, a time limit) is not such a file: it may well hold media.
    bool foundNoMedia() const;

    // The outcome as one line for messages: "sniffer missing: ...", "timed out: ...",
    // "cancelled", "report did not parse: <parser message>",
    // "report error: <the report's error string>". Empty when the report was read.
    QString probeProblem() const;

private:
    FileProbe() = default;
    void readFileFacts(const QString &fullPath);
    void readReport(const QByteArray &report);
    void readStreams(const JSON &report);
    void setOutcome(Outcome outcome, const QString &detail);

    bool hasErrors_ = false;
    bool isValidMediaFile_ = false;
    bool isEncrypted_ = false;
    qint64 numberOfStreams_ = 0;
    VideoGeometry video_;
    bool hasAudioTrack_ = false;
    bool hasSubtitleTrack_ = false;
    bool hasAudioTrackWhichHasMoreThanTwoChannels_ = false;
    double duration_ = 0;
    qint64 bitRate_ = 0;
    QList<TrackInfo> tracksInfo_;
    QList<MetadataEntry> metadata_;
    QList<Chapter> chapters_;
    double startTime_ = 0;
    std::optional<quint64> fileSize_;
    std::optional<QString> fileSizeHuman_;
    std::optional<QString> fileFullPath_;
    std::optional<QUrl> fileFullURL_;
    Outcome outcome_ = Outcome::Read;
    QString outcomeDetail_;
    std::optional<qint64> reportErrorCode_; // the code of an error report
};

} // namespace tonvale
