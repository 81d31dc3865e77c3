// The audio tracks of the selected file, one line each with a tick: number, codec,
// channels, language, title and duration, and how many chapters the file has. Ticking
// decides what Save extracts.
#pragma once

#include "probe/FileRow.h"

#include <QTreeWidget>

namespace tonvale {

class TrackPane : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { numberColumn, codecColumn, channelsColumn, languageColumn, titleColumn, durationColumn, columnTotal };

    explicit TrackPane(QWidget *parent = nullptr);

    // Shows the audio tracks of `row` and their ticks; empty for no row.
    void showRow(const FileRow *row);

    // "Japanese (jpn)" for a tag QLocale knows (the name in the interface's language),
    // the tag itself otherwise, and "No language" for no tag or "und".
    static QString readableLanguage(const QString &languageTag);

Q_SIGNALS:
    // The user ticked or unticked audio track `audioIndex` (0-based among the row's audio tracks).
    void trackChosen(qsizetype audioIndex, bool chosen);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // "12 chapters" below the tracks of a file that has chapters.
    void showChapterCount(qsizetype chapters);

    bool filling_ = false;
};

} // namespace tonvale
