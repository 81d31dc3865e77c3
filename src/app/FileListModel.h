// The file list: the ordered rows that intake appended, shown as a table with the
// picture, file name, audio summary, size and duration of each file.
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
    enum Column { pictureColumn, fileNameColumn, audioColumn, sizeColumn, durationColumn, columnTotal };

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

    // The rows in the order shown, which is the order a save reads them in.
    const FileRow &row(int index) const { return rows_.at(std::size_t(index)).row; }
    QList<FileRow> arrangedObjects() const;

private:
    struct Entry {
        quint64 key; // names the row's picture in the cache for the row's whole life
        FileRow row;
    };
    std::vector<Entry> rows_;
    quint64 nextKey_ = 1;
    mutable SnapshotCache pictures_;
};

} // namespace tonvale
