// The list's table model over the file rows.
#include "app/FileListModel.h"

#include "probe/FileProbe.h"

#include <QGuiApplication>
#include <QPixmap>

#include <algorithm>

namespace tonvale {

namespace {

// The row's audio summary in the interface's language; in English it is the row's
// displayString.
QString audioSummaryText(const FileRow &row)
{
    return FileRow::audioSummary(row.tracksInfo, row.audioTrackChosen,
                                 {FileListModel::tr("Audio not present"), FileListModel::tr("%1 of %2")});
}

// Rounded down and below 100: a file is at 100% only once it is "Done".
int wholePercent(double fraction)
{
    if (!(fraction > 0)) // also when it is not a number
        return 0;
    return std::min(int(std::min(fraction, 1.0) * 100 + 1e-9), 99);
}

} // namespace

FileListModel::FileListModel(QObject *parent) : QAbstractTableModel(parent) {}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int FileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Entry &entry = rows_[std::size_t(index.row())];
    const FileRow &row = entry.row;
    switch (index.column()) {
    case pictureColumn:
        if (role == Qt::DecorationRole)
            // At the scale of the sharpest screen, so that the picture is never enlarged.
            return pictures_.picture(entry.key, row.snapShot, pictureHeight, qGuiApp->devicePixelRatio());
        if (role == Qt::SizeHintRole)
            return QSize(pictureWidth + 8, pictureHeight + 6);
        break;
    case fileNameColumn:
        if (role == Qt::DisplayRole)
            return row.fileName;
        // The whole path: the column cuts a long name off, and two files of one name
        // are told apart by their folders.
        if (role == Qt::ToolTipRole)
            return row.filePath;
        break;
    case audioColumn:
        // The tooltip carries the whole summary, which a narrow column cuts off.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return audioSummaryText(row);
        break;
    case sizeColumn:
        if (role == Qt::DisplayRole)
            return row.fileSizeHuman == FileProbe::unknownSizeText ? tr("Unknown File Size") : row.fileSizeHuman;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case durationColumn:
        if (role == Qt::DisplayRole)
            return FileProbe::durationText(row.duration);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case statusColumn:
        if (role == Qt::DisplayRole)
            return statusText(entry.status);
        // Why a file failed; the column has no room for it.
        if (role == Qt::ToolTipRole && entry.status.state == Status::State::Failed)
            return entry.status.reason;
        break;
    default:
        break;
    }
    return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case pictureColumn:
        return tr("Picture");
    case fileNameColumn:
        return tr("File");
    case audioColumn:
        return tr("Audio");
    case sizeColumn:
        return tr("Size");
    case durationColumn:
        return tr("Duration");
    case statusColumn:
        return tr("Status");
    default:
        return {};
    }
}

void FileListModel::append(FileRow row)
{
    // The statuses belong to the list as the run saw it.
    clearStatuses();
    const int at = int(rows_.size());
    beginInsertRows({}, at, at);
    rows_.push_back(Entry{nextKey_++, std::move(row)});
    endInsertRows();
}

void FileListModel::removeRowsAt(const QList<int> &rows)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    sorted.erase(
        std::remove_if(sorted.begin(), sorted.end(), [this](int r) { return r < 0 || r >= int(rows_.size()); }),
        sorted.end());
    if (sorted.isEmpty())
        return;
    clearStatuses();
    // From the last contiguous run to the first, so earlier indexes stay valid.
    int end = int(sorted.size()) - 1;
    while (end >= 0) {
        int start = end;
        while (start > 0 && sorted[start - 1] == sorted[start] - 1)
            --start;
        const int first = sorted[start];
        const int last = sorted[end];
        beginRemoveRows({}, first, last);
        for (int r = first; r <= last; ++r)
            pictures_.forget(rows_[std::size_t(r)].key);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        end = start - 1;
    }
}

void FileListModel::chooseAudioTrack(int index, qsizetype audioIndex, bool chosen)
{
    if (index < 0 || index >= int(rows_.size()))
        return;
    rows_[std::size_t(index)].row.chooseAudioTrack(audioIndex, chosen);
    const QModelIndex cell = this->index(index, audioColumn);
    Q_EMIT dataChanged(cell, cell);
}

void FileListModel::chooseTracksByLanguage(const std::function<bool(const QString &languageTag)> &matches, bool chosen)
{
    for (Entry &entry : rows_) {
        for (qsizetype k = 0; k < entry.row.audioLanguages.size(); ++k) {
            if (matches(entry.row.audioLanguages.at(k)))
                entry.row.chooseAudioTrack(k, chosen);
        }
    }
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, audioColumn), index(int(rows_.size()) - 1, audioColumn));
}

QList<FileRow> FileListModel::arrangedObjects() const
{
    QList<FileRow> result;
    result.reserve(qsizetype(rows_.size()));
    for (const Entry &entry : rows_)
        result.append(entry.row);
    return result;
}

void FileListModel::setStatus(RowKey key, const Status &status)
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [key](const Entry &entry) { return entry.key == key; });
    if (found == rows_.end() || found->status == status)
        return;
    found->status = status;
    anyStatus_ = anyStatus_ || status.state != Status::State::None;
    const QModelIndex cell = index(int(found - rows_.begin()), statusColumn);
    Q_EMIT dataChanged(cell, cell);
}

void FileListModel::clearStatuses()
{
    // Asked at every row an intake appends: nothing to do after the first.
    if (!anyStatus_)
        return;
    anyStatus_ = false;
    for (Entry &entry : rows_)
        entry.status = {};
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, statusColumn), index(int(rows_.size()) - 1, statusColumn));
}

QString FileListModel::statusText(const Status &status)
{
    using State = Status::State;
    switch (status.state) {
    case State::Waiting:
        return tr("Waiting");
    case State::Converting:
        return tr("Converting %1%").arg(wholePercent(status.fraction));
    case State::Done:
        return tr("Done");
    case State::Failed:
        return tr("Failed");
    case State::Cancelled:
        return tr("Cancelled");
    case State::None:
        break;
    }
    return {};
}

bool FileListModel::anyTrackChosen() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const Entry &entry) {
        const FileRow &row = entry.row;
        for (qsizetype k = 0; k < row.audioTrackIDs.size(); ++k) {
            if (row.audioTrackChosen.value(k, true))
                return true;
        }
        return false;
    });
}

} // namespace tonvale
