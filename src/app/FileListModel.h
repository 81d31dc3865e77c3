// The file list: the ordered rows that intake appended, shown as a table with the
// picture, file name, audio summary, size and duration of each file, and what the
// last run did with it.
#pragma once

#include "app/SnapshotCache.h"
#include "probe/FileRow.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>
#include <vector>

namespace tonvale {

class FileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { pictureColumn, fileNameColumn, audioColumn, sizeColumn, durationColumn, statusColumn, columnTotal };

    // What a run did with a row's file; shown until the next run, or until rows are
    // added or removed.
    struct Status {
        enum class State { None, Waiting, Converting, Done, Failed, Cancelled };
        State state = State::None;
        double fraction = 0; // Converting: how far, 0 to 1
        QString reason{};    // Failed: why, in the interface's language

        bool operator==(const Status &) const = default;
    };
    // A row's identity for as long as it is listed, whatever rows come and go around it.
    using RowKey = quint64;

    // Height at which pictures are shown in the list (they are kept at 200 pixels).
    static constexpr int pictureHeight = 40;
    // Room for a 16:9 picture; wider ones are shown smaller.
    static constexpr int pictureWidth = pictureHeight * 16 / 9;

    explicit FileListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Appends one row after those present.
    void append(FileRow row);
    // Removes the rows at these indexes (any order, duplicates ignored) in one change.
    void removeRowsAt(const QList<int> &rows);

    // Ticks or unticks audio track `audioIndex` of row `index` (its summary follows).
    void chooseAudioTrack(int index, qsizetype audioIndex, bool chosen);
    // Ticks or unticks, in every row, each audio track whose language tag `matches`.
    void chooseTracksByLanguage(const std::function<bool(const QString &languageTag)> &matches, bool chosen);

    // Whether some row has a chosen audio track: whether a save would write anything.
    bool anyTrackChosen() const;

    RowKey keyOf(int index) const { return rows_.at(std::size_t(index)).key; }
    // The status of the row with `key`; nothing happens when it is no longer listed.
    void setStatus(RowKey key, const Status &status);
    Status status(int index) const { return rows_.at(std::size_t(index)).status; }
    // Every row back to no status.
    void clearStatuses();
    // "Waiting", "Converting 42%", "Done", "Failed", "Cancelled", or nothing.
    static QString statusText(const Status &status);

    // The rows in the order shown, which is the order a save reads them in.
    const FileRow &row(int index) const { return rows_.at(std::size_t(index)).row; }
    QList<FileRow> arrangedObjects() const;

private:
    struct Entry {
        RowKey key; // names the row's picture in the cache for the row's whole life
        FileRow row;
        Status status{};
    };
    std::vector<Entry> rows_;
    bool anyStatus_ = false; // some row has a status
    quint64 nextKey_ = 1;
    mutable SnapshotCache pictures_;
};

} // namespace tonvale
