// Probe run, report reading and the flag passes over the streams, in the order the
// rest of Tonvale relies on (later passes may overwrite what earlier ones set).
#include "probe/FileProbe.h"

#include "tools/Diagnostics.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"
#include "tools/Resources.h"
#include "tools/ToolProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <boost/system/system_error.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <limits>

namespace tonvale {

namespace {

QString text(const JSON &value)
{
    return QString::fromStdString(value.stringValue());
}

// stat() rather than QFileInfo so that the failure carries the system's reason.
std::optional<quint64> statSize(const QString &path)
{
    struct stat info {};
    if (::stat(FileName::bytes(path).constData(), &info) != 0) {
        const int error = errno;
        writeDiagnosticLine(QStringLiteral("Failed to get file attributes for local path: %1 with error: %2")
                                .arg(path, qt_error_string(error)));
        return std::nullopt;
    }
    return static_cast<quint64>(info.st_size);
}

// Container tags as the twelve labelled entries, in their fixed order; a tag the
// file does not carry gives "" ("No" for HD).
QList<MetadataEntry> readMetadata(const JSON &report)
{
    const JSON tags = report[{"format", "tags"}];
    auto tag = [&](const char *name) { return text(tags[name]); };
    return {
        {QStringLiteral("Title"), tag("title")},
        {QStringLiteral("Tagline"), tag("description")},
        {QStringLiteral("Synopsis"), tag("synopsis")},
        {QStringLiteral("Release Date"), tag("date")},
        {QStringLiteral("Genre"), tag("genre")},
        {QStringLiteral("HD"), tags["hd_video"].intValue() == 1 ? QStringLiteral("Yes") : QStringLiteral("No")},
        {QStringLiteral("Media Kind"), tags["media_type"].intValue() == 9 ? QStringLiteral("Movie") : QString()},
        {QStringLiteral("Composer"), tag("composer")},
        {QStringLiteral("Rating"), tag("iTunEXTC")},
        {QStringLiteral("Encoder"), tag("encoder")},
        {QStringLiteral("Copyright"), tag("copyright")},
        {QStringLiteral("Comment"), tag("comment")},
    };
}

} // namespace

QStringList FileProbe::snifferArguments(const QString &fullPath)
{
    return {QStringLiteral("-v"),
            QStringLiteral("quiet"),
            QStringLiteral("-print_format"),
            QStringLiteral("json"),
            QStringLiteral("-show_format"),
            QStringLiteral("-show_streams"),
            QStringLiteral("-show_chapters"),
            QStringLiteral("-show_error"),
            fullPath};
}

FileProbe::FileProbe(const QString &fullPath, std::chrono::milliseconds timeLimit, const std::atomic<bool> *cancel)
{
    readFileFacts(fullPath);

    ToolRequest request;
    request.program = Resources::toolPath(Resources::sniffer).value_or(QString());
    request.arguments = snifferArguments(fullPath);
    request.standardOutput = ToolRequest::Channel::Capture;
    request.standardError = ToolRequest::Channel::Forward;
    request.timeLimit = timeLimit;
    request.cancel = cancel;
    const ToolResult result = ToolProcess::run(request);

    // No report at all reads like a report that does not parse: the file is not
    // valid and nothing else is set, only the reason differs.
    switch (result.outcome) {
    case ToolResult::Outcome::Missing:
        setOutcome(Outcome::SnifferMissing, result.errorText);
        writeDiagnosticLine(probeProblem());
        return;
    case ToolResult::Outcome::FailedToStart:
        setOutcome(Outcome::FailedToStart, result.errorText);
        writeDiagnosticLine(probeProblem());
        return;
    case ToolResult::Outcome::TimedOut:
        setOutcome(Outcome::TimedOut, result.errorText);
        writeDiagnosticLine(probeProblem());
        return;
    case ToolResult::Outcome::Cancelled:
        setOutcome(Outcome::Cancelled, {});
        return;
    case ToolResult::Outcome::Finished:
    case ToolResult::Outcome::Crashed:
        // The exit status says nothing the report does not; whatever was written is read.
        break;
    }
    readReport(result.standardOutput);
}

void FileProbe::setOutcome(Outcome outcome, const QString &detail)
{
    outcome_ = outcome;
    outcomeDetail_ = detail;
}

QString FileProbe::probeProblem() const
{
    switch (outcome_) {
    case Outcome::Read:
        return {};
    case Outcome::SnifferMissing:
    case Outcome::FailedToStart:
        return QStringLiteral("sniffer missing: %1").arg(outcomeDetail_);
    case Outcome::TimedOut:
        return QStringLiteral("timed out: %1").arg(outcomeDetail_);
    case Outcome::Cancelled:
        return QStringLiteral("cancelled");
    case Outcome::ReportDoesNotParse:
        return QStringLiteral("report did not parse: %1").arg(outcomeDetail_);
    case Outcome::ReportCarriesError:
        return QStringLiteral("report error: %1").arg(outcomeDetail_);
    }
    return {};
}

bool FileProbe::foundNoMedia() const
{
    // The sniffer's code for data in no format it knows (its "Invalid data found when
    // processing input"): the four letters INDA, negated.
    constexpr qint64 invalidData = -qint64('I' | 'N' << 8 | 'D' << 16 | qint64('A') << 24);
    switch (outcome_) {
    case Outcome::Read:
        return !isValidMediaFile_;
    case Outcome::ReportCarriesError:
        return reportErrorCode_ == invalidData;
    default:
        return false;
    }
}

FileProbe FileProbe::fromReport(const QString &fullPath, const QByteArray &report)
{
    FileProbe probe;
    probe.readFileFacts(fullPath);
    probe.readReport(report);
    return probe;
}

void FileProbe::readFileFacts(const QString &fullPath)
{
    fileSize_ = fileSizeInBytes(fullPath);
    fileSizeHuman_ = fileSizeText(fullPath);
    fileFullPath_ = fullPath;
    // Percent-encoded byte for byte, so the location names the file even when its
    // name is not valid UTF-8.
    fileFullURL_ = QUrl::fromEncoded(FileName::fileUrl(FileSystem::absolute(fullPath)));
}

void FileProbe::readReport(const QByteArray &bytes)
{
    JSON report;
    try {
        report = JSON::parseData(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const boost::system::system_error &error) {
        const QString message = QString::fromStdString(error.code().message());
        setOutcome(Outcome::ReportDoesNotParse, message);
        writeDiagnosticLine(message);
        return;
    }

    const JSON error = report["error"];
    if (error.exists()) {
        hasErrors_ = true;
        reportErrorCode_ = error["code"].int64();
        const QString reason = text(error["string"]);
        setOutcome(Outcome::ReportCarriesError,
                   reason.isEmpty() ? QString::fromStdString(error.description()) : reason);
        return;
    }

    const auto count = qint64(report["streams"].count());
    if (count > 0) {
        numberOfStreams_ = count;
        isValidMediaFile_ = QFileInfo(fileFullPath_.value_or(QString())).suffix().toLower() != QStringLiteral("txt");
    }
    if (!isValidMediaFile_)
        return;
    readStreams(report);
}

void FileProbe::readStreams(const JSON &report)
{
    const JSON streams = report["streams"];
    const JSON videoType("video");

    // Each pass starts again at the first stream and stops at its first match.
    for (std::size_t i = 0, n = streams.count(); i < n; ++i) {
        const JSON stream = streams[std::int64_t(i)];
        if (stream["codec_type"] == videoType && stream["codec_name"].type() == Type::null) {
            isEncrypted_ = true;
            break;
        }
    }

    for (std::size_t i = 0, n = streams.count(); i < n; ++i) {
        const JSON stream = streams[std::int64_t(i)];
        if (stream["codec_type"] == videoType && !(stream["avg_frame_rate"] == JSON("0/0"))) {
            video_.hasVideoTrack = true;
            video_.takePictureSize(stream, VideoGeometry::MissingSide::Zero);
            break;
        }
    }

    for (std::size_t i = 0, n = streams.count(); i < n; ++i) {
        if (streams[{JSONKey(std::int64_t(i)), "codec_type"}] == JSON("audio")) {
            hasAudioTrack_ = true;
            break;
        }
    }

    // Any stream kind counts here, and only 3 channels or more (stereo does not).
    for (std::size_t i = 0, n = streams.count(); i < n; ++i) {
        const std::optional<std::int64_t> channels = streams[{JSONKey(std::int64_t(i)), "channels"}].int_();
        if (channels && *channels >= 3) {
            hasAudioTrackWhichHasMoreThanTwoChannels_ = true;
            break;
        }
    }

    for (std::size_t i = 0, n = streams.count(); i < n; ++i) {
        const JSON stream = streams[std::int64_t(i)];
        if (stream["codec_type"] == JSON("subtitle") && !(stream["codec_tag_string"] == JSON("text"))
            && stream["codec_name"].type() != Type::null) {
            hasSubtitleTrack_ = true;
            break;
        }
    }

    duration_ = report[{"format", "duration"}].doubleValue();
    bitRate_ = report[{"format", "bit_rate"}].intValue();
    metadata_ = readMetadata(report);
    chapters_ = Chapter::listFromReport(report);
    const double start = report[{"format", "start_time"}].doubleValue();
    startTime_ = std::isfinite(start) ? start : 0;

    const QString path = fileFullPath_.value_or(QString());
    for (std::size_t i = 0, n = streams.count(); i < n; ++i)
        tracksInfo_.append(TrackInfo::fromStream(streams[std::int64_t(i)], path, video_));
}

quint64 FileProbe::fileSizeInBytes(const QString &path)
{
    return statSize(path).value_or(0);
}

QString FileProbe::fileSizeText(const QString &path)
{
    const std::optional<quint64> size = statSize(path);
    if (!size)
        return unknownSizeText;
    // Decimal units as file sizes are shown to people; the C locale keeps the text
    // the same on every machine (the command line prints it for scripts).
    return QLocale::c().formattedDataSize(qint64(*size), 1, QLocale::DataSizeSIFormat);
}

QString FileProbe::durationText(double seconds)
{
    // Reports never give these; a clock text of zero is better than garbage.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    seconds = std::min(seconds, double(std::numeric_limits<qint64>::max() / 2));

    const auto whole = qint64(seconds);
    // The hundredths are rounded on their own, so 59.999 keeps 59 seconds and shows ".00".
    const QString fixed = QString::asprintf("%.2f", seconds);
    const QString hundredths = fixed.section(QLatin1Char('.'), 1, 1);

    auto twoDigits = [](qint64 value) {
        return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
    };
    return QStringLiteral("%1:%2:%3.%4")
        .arg(twoDigits(whole / 3600), twoDigits((whole / 60) % 60), twoDigits(whole % 60), hundredths);
}

} // namespace tonvale
