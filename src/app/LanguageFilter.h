// The languages whose tracks Save extracts, over the whole list: a menu of the
// languages present (with counts) and "No language", each a box to tick that stays
// open while ticking and shows a mixed state where its tracks were ticked by hand,
// then "Only <language>" for each and "All languages". The languages left out are
// remembered in Settings and apply to files added later; the button says which
// languages the filter keeps.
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
    bool isActive() const { return !hidden_.isEmpty(); }
    // Shows or leaves out a language (a key), stores the choice and says so; showing
    // it ticks again the tracks of it that were unticked by hand.
    void setShown(const QString &key, bool shown);
    // Shows `key` alone of the languages of `rows`, or every language.
    void showOnly(const QString &key, const QList<FileRow> &rows);
    void showAll(const QList<FileRow> &rows);

    // Fills `menu` with one box per language of `rows`' audio tracks, named readably
    // with the number of tracks, then "No language", then the commands. `rows` is
    // asked for again whenever the boxes are brought up to date.
    void fillMenu(QMenu *menu, const std::function<QList<FileRow>()> &rows);

    // "Languages" while nothing is left out; otherwise the languages present (keys)
    // that it keeps ("Languages: jpn"), or, while none is present, those it leaves out
    // ("Languages: all but eng").
    QString buttonText(const QSet<QString> &present) const;

Q_SIGNALS:
    void changed(const QString &key, bool shown);

private:
    void store();

    QSet<QString> hidden_;
};

} // namespace tonvale
