// Language choices over the whole list.
#include "app/LanguageFilter.h"

#include "app/Settings.h"
#include "app/TrackPane.h"

#include <QMap>
#include <QMenu>

namespace tonvale {

namespace {

const QString noLanguage = QStringLiteral("und");

} // namespace

QString LanguageFilter::keyOf(const QString &languageTag)
{
    return languageTag.isEmpty() ? noLanguage : languageTag.toLower();
}

LanguageFilter::LanguageFilter(QObject *parent) : QObject(parent)
{
    const QStringList stored = Settings::hiddenLanguages.read();
    hidden_ = QSet<QString>(stored.begin(), stored.end());
}

void LanguageFilter::setShown(const QString &key, bool shown)
{
    if (shown == !hidden_.contains(key))
        return;
    if (shown)
        hidden_.remove(key);
    else
        hidden_.insert(key);
    QStringList stored(hidden_.begin(), hidden_.end());
    stored.sort();
    Settings::hiddenLanguages.write(stored);
    Q_EMIT changed(key, shown);
}

void LanguageFilter::fillMenu(QMenu *menu, const QList<FileRow> &rows)
{
    menu->clear();
    QMap<QString, int> counts; // by key, in key order
    QMap<QString, QString> shownTag;
    for (const FileRow &row : rows) {
        for (const QString &tag : row.audioLanguages) {
            ++counts[keyOf(tag)];
            shownTag.insert(keyOf(tag), tag);
        }
    }
    auto add = [&](const QString &key, const QString &label) {
        QAction *action = menu->addAction(tr("%1 — %n track(s)", nullptr, counts.value(key)).arg(label));
        action->setCheckable(true);
        action->setChecked(!hidden_.contains(key));
        action->setData(key);
        connect(action, &QAction::toggled, this, [this, key](bool on) { setShown(key, on); });
    };
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() != noLanguage)
            add(it.key(), TrackPane::readableLanguage(shownTag.value(it.key())));
    }
    menu->addSeparator();
    add(noLanguage, TrackPane::readableLanguage(QString()));
}

} // namespace tonvale
