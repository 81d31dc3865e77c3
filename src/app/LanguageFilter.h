// The languages whose tracks Save extracts, over the whole list: a checkable menu of
// the languages present (with counts) and "No language", remembered in Settings.
#pragma once

#include "probe/FileRow.h"

#include <QObject>
#include <QSet>
#include <QString>

class QMenu;

namespace tonvale {

class LanguageFilter : public QObject {
    Q_OBJECT
public:
    // What a tag is filed under: lower case; no tag and "und" are both "und".
    static QString keyOf(const QString &languageTag);

    // Reads the languages left out last time.
    explicit LanguageFilter(QObject *parent = nullptr);

    bool shows(const QString &languageTag) const { return !hidden_.contains(keyOf(languageTag)); }
    // Shows or leaves out a language (a key), stores the choice and says so.
    void setShown(const QString &key, bool shown);

    // Fills `menu` with one checkable entry per language of `rows`' audio tracks, named
    // readably with the number of tracks, then "No language".
    void fillMenu(QMenu *menu, const QList<FileRow> &rows);

Q_SIGNALS:
    void changed(const QString &key, bool shown);

private:
    QSet<QString> hidden_;
};

} // namespace tonvale
