// Language choices over the whole list.
#include "app/LanguageFilter.h"

#include "app/Settings.h"
#include "app/TrackPane.h"

#include <QCheckBox>
#include <QMap>
#include <QMenu>
#include <QWidgetAction>

#include <functional>
#include <memory>

namespace tonvale {

namespace {

// The key under which tracks with an empty language tag are counted, stored and filtered.
const QString noLanguage = QStringLiteral("und");

struct LanguageCount {
    // The tag is overwritten by each track counted, so it holds the spelling of the last track
    // read with that key.
    QString tag; // as one of its tracks spells it
    int tracks = 0;
    int chosen = 0;
};

// By key, in key order.
QMap<QString, LanguageCount> languagesOf(const QList<FileRow> &rows)
{
    QMap<QString, LanguageCount> counts;
    for (const FileRow &row : rows) {
        // Tracks beyond the end of audioTrackChosen count as chosen.
        for (qsizetype k = 0; k < row.audioLanguages.size(); ++k) {
            LanguageCount &count = counts[LanguageFilter::keyOf(row.audioLanguages.at(k))];
            count.tag = row.audioLanguages.at(k);
            ++count.tracks;
            count.chosen += row.audioTrackChosen.value(k, true) ? 1 : 0;
        }
    }
    return counts;
}

// A language without tracks in the list ("No language", always offered) shows the filter.
Qt::CheckState stateOf(const LanguageCount &count, bool shown)
{
    // For example, three tracks with one chosen give PartiallyChecked; three with none chosen give
    // Unchecked, whether or not the language is hidden.
    if (count.tracks == 0)
        return shown ? Qt::Checked : Qt::Unchecked;
    if (count.chosen == 0)
        return Qt::Unchecked;
    return count.chosen == count.tracks ? Qt::Checked : Qt::PartiallyChecked;
}

QString labelOf(const QString &key, const LanguageCount &count)
{
    // For the untagged key the readable name is asked for an empty tag rather than for the stored
    // spelling.
    const QString name = TrackPane::readableLanguage(key == noLanguage ? QString() : count.tag);
    return LanguageFilter::tr("%1 — %n track(s)", nullptr, count.tracks).arg(name);
}

QString shortName(const QString &key)
{
    return key == noLanguage ? LanguageFilter::tr("untagged") : key;
}

// The keys are sorted and at most three are named; for example deu, eng, fra and spa give "deu,
// eng, fra, …".
QString shortNames(QStringList keys)
{
    keys.sort();
    QStringList names;
    for (const QString &key : keys)
        names.append(shortName(key));
    constexpr int shownAtMost = 3;
    if (names.size() > shownAtMost) {
        names = names.mid(0, shownAtMost);
        names.append(QStringLiteral("…"));
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

// Keys are lower-cased, so "ENG" and "eng" are counted and hidden as one language.
QString LanguageFilter::keyOf(const QString &languageTag)
{
    return languageTag.isEmpty() ? noLanguage : languageTag.toLower();
}

LanguageFilter::LanguageFilter(QObject *parent) : QObject(parent)
{
    const QStringList stored = Settings::hiddenLanguages.read();
    hidden_ = QSet<QString>(stored.begin(), stored.end());
}

void LanguageFilter::store()
{
    // The set is sorted before it is written, so the stored list does not depend on the set's own
    // order.
    QStringList stored(hidden_.begin(), hidden_.end());
    stored.sort();
    Settings::hiddenLanguages.write(stored);
}

void LanguageFilter::setShown(const QString &key, bool shown)
{
    // The settings are written only when the hidden set changes, but changed() is sent every time,
    // even for a language already in the wanted state.
    if (shown != !hidden_.contains(key)) {
        if (shown)
            hidden_.remove(key);
        else
            hidden_.insert(key);
        store();
    }
    Q_EMIT changed(key, shown);
}

// Only the languages present in `rows` are hidden; a language hidden earlier that no row has stays
// hidden, and `only` is shown even when no row has it.
void LanguageFilter::showOnly(const QString &only, const QList<FileRow> &rows)
{
    const QMap<QString, LanguageCount> languages = languagesOf(rows);
    for (auto it = languages.cbegin(); it != languages.cend(); ++it) {
        if (it.key() != only)
            setShown(it.key(), false);
    }
    setShown(only, true);
}

void LanguageFilter::showAll(const QList<FileRow> &rows)
{
    // changed() is sent for every language that was hidden and for every language present, so
    // listeners hear about keys that have since left the list.
    const QSet<QString> wereHidden = hidden_;
    hidden_.clear();
    store();
    QSet<QString> keys = wereHidden;
    const QMap<QString, LanguageCount> languages = languagesOf(rows);
    for (auto it = languages.cbegin(); it != languages.cend(); ++it)
        keys.insert(it.key());
    for (const QString &key : keys)
        Q_EMIT changed(key, true);
}

void LanguageFilter::fillMenu(QMenu *menu, const std::function<QList<FileRow>()> &rows)
{
    menu->clear();
    const QMap<QString, LanguageCount> languages = languagesOf(rows());
    // Boxes, not checkable items: a click on one leaves the menu open, and a box can
    // show that only some of its tracks are ticked. After each click every box shows
    // the list as it is now.
    auto boxes = std::make_shared<QList<std::pair<QString, QCheckBox *>>>();
    const auto update = [this, boxes, rows] {
        const QMap<QString, LanguageCount> now = languagesOf(rows());
        for (const auto &[key, box] : *boxes) {
            // setCheckState sends stateChanged, which the blocker keeps from reaching any
            // receiver; clicked is not sent by setCheckState.
            const QSignalBlocker quiet(box);
            box->setCheckState(stateOf(now.value(key), !hidden_.contains(key)));
        }
    };
    // Takes its captures by reference, which is sound only because it is called before fillMenu
    // returns.
    auto addBox = [&](const QString &key, const LanguageCount &count) {
        auto *action = new QWidgetAction(menu);
        auto *box = new QCheckBox(labelOf(key, count));
        box->setTristate(true);
        box->setCheckState(stateOf(count, !hidden_.contains(key)));
        action->setDefaultWidget(box);
        action->setData(key);
        menu->addAction(action);
        boxes->append({key, box});
        // A box ticked whole is unticked; a mixed or empty one is ticked whole: Qt has
        // moved it on from ticked to empty, or from empty or mixed to mixed or ticked.
        connect(box, &QCheckBox::clicked, this, [this, key, box, update] {
            setShown(key, box->checkState() != Qt::Unchecked);
            // rows() is called again, so every box shows the list as it is after setShown and the
            // receivers of its changed() signal.
            update();
        });
    };
    for (auto it = languages.cbegin(); it != languages.cend(); ++it) {
        if (it.key() != noLanguage)
            addBox(it.key(), it.value());
    }
    menu->addSeparator();
    // "No language" is always offered; when no track lacks a tag it gets a zero count, and stateOf
    // shows the filter's own state.
    addBox(noLanguage, languages.value(noLanguage));

    menu->addSeparator();
    // One "Only" entry is added per language present, the untagged key included; its data is
    // "only:" followed by the key, and the last entry's data is "all".
    for (auto it = languages.cbegin(); it != languages.cend(); ++it) {
        const QString key = it.key();
        QAction *only = menu->addAction(key == noLanguage
                                            ? tr("Only tracks without a language")
                                            : tr("Only %1").arg(TrackPane::readableLanguage(it.value().tag)));
        only->setData(QStringLiteral("only:") + key);
        connect(only, &QAction::triggered, this, [this, key, rows] { showOnly(key, rows()); });
    }
    QAction *all = menu->addAction(tr("All languages"));
    all->setData(QStringLiteral("all"));
    connect(all, &QAction::triggered, this, [this, rows] { showAll(rows()); });
}

// With nothing present, the hidden keys are named as exceptions. Otherwise only the present
// languages that are not hidden are named; for example, present {eng, deu} with deu hidden gives
// "Languages: eng", and all of them hidden gives "none".
QString LanguageFilter::buttonText(const QSet<QString> &present) const
{
    if (hidden_.isEmpty())
        return tr("Languages");
    if (present.isEmpty())
        return tr("Languages: %1").arg(tr("all but %1").arg(shortNames(hidden_.values())));
    QStringList kept;
    for (const QString &key : present) {
        if (!hidden_.contains(key))
            kept.append(key);
    }
    return tr("Languages: %1").arg(kept.isEmpty() ? tr("none") : shortNames(kept));
}

} // namespace tonvale
