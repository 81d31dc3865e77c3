// Track lines from the row's track infos; the tick is the row's choice.
#include "app/TrackPane.h"

#include "app/FocusKeys.h"
#include "probe/FileProbe.h"

#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tonvale {

namespace {

constexpr int audioIndexRole = Qt::UserRole;

QString channelsText(const TrackInfo &track)
{
    const qint64 channels = track.trackDictionary["channels"].intValue();
    if (channels <= 0)
        return track.trackSpecialInfo;
    if (track.trackSpecialInfo.isEmpty())
        return QString::number(channels);
    return QStringLiteral("%1 (%2)").arg(channels).arg(track.trackSpecialInfo);
}

// The name of `language` in the interface's language. Qt names languages in English
// only; a translation names its own language (the text "en" translated), and ICU
// then gives the name in it.
QString languageName(QLocale::Language language)
{
    const QString english = QLocale::languageToString(language);
    const QLocale shown(TrackPane::tr("en", "the language code of this translation"));
    if (shown.language() == QLocale::English || shown.language() == QLocale::C)
        return english;
    const QByteArray code = QLocale(language).name().section(QLatin1Char('_'), 0, 0).toLatin1();
    icu::UnicodeString name;
    icu::Locale(code.constData()).getDisplayLanguage(icu::Locale(shown.name().toLatin1().constData()), name);
    // ICU answers with the code itself for a language it cannot name.
    if (name.isEmpty() || name == icu::UnicodeString(code.constData(), int32_t(code.size()), US_INV))
        return english;
    return QString(reinterpret_cast<const QChar *>(name.getBuffer()), name.length());
}

QString titleOf(const TrackInfo &track)
{
    return QString::fromStdString(track.trackDictionary[{"tags", "title"}].stringValue());
}

} // namespace

TrackPane::TrackPane(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(columnTotal);
    setHeaderLabels({tr("#"), tr("Codec"), tr("Channels"), tr("Language"), tr("Title"), tr("Duration")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // Tab leaves the pane for the controls below it; Space ticks the current track.
    setTabKeyNavigation(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(titleColumn, QHeaderView::Stretch);
    // A pane holds a file's few tracks: the number with its tick and the language's
    // name (long in some languages) take the room they need, no more.
    header()->setSectionResizeMode(numberColumn, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(languageColumn, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (!filling_ && column == numberColumn)
            Q_EMIT trackChosen(item->data(numberColumn, audioIndexRole).toLongLong(),
                               item->checkState(numberColumn) == Qt::Checked);
    });
}

QString TrackPane::readableLanguage(const QString &languageTag)
{
    if (languageTag.isEmpty() || languageTag.compare(QStringLiteral("und"), Qt::CaseInsensitive) == 0)
        return tr("No language");
    // A regional tag ("en-US") is named by its language part.
    const QString code = languageTag.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
    const QLocale::Language language = QLocale::codeToLanguage(code);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return languageTag;
    return QStringLiteral("%1 (%2)").arg(languageName(language), languageTag);
}

void TrackPane::showRow(const FileRow *row)
{
    filling_ = true;
    const int current = currentIndex().isValid() ? currentIndex().row() : 0;
    clear();
    if (row) {
        qsizetype audioIndex = 0;
        for (const TrackInfo &track : row->tracksInfo) {
            if (track.trackType != TrackInfo::audio)
                continue;
            auto *item = new QTreeWidgetItem(this);
            item->setText(numberColumn, QString::number(audioIndex + 1));
            item->setData(numberColumn, audioIndexRole, audioIndex);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(numberColumn,
                                row->audioTrackChosen.value(audioIndex, true) ? Qt::Checked : Qt::Unchecked);
            item->setText(codecColumn, track.trackCodec);
            item->setText(channelsColumn, channelsText(track));
            item->setText(languageColumn, readableLanguage(track.trackLanguage));
            item->setText(titleColumn, titleOf(track));
            item->setToolTip(titleColumn, titleOf(track)); // a long title is cut off
            // Many containers give no duration per stream; the file's is the track's then.
            item->setText(durationColumn,
                          track.trackDuration > 0 ? track.trackDurationHuman : FileProbe::durationText(row->duration));
            ++audioIndex;
        }
        // The same line stays current when the ticks are shown again.
        if (audioIndex > 0)
            setCurrentItem(topLevelItem(std::min(current, int(audioIndex) - 1)));
        showChapterCount(row->chapters.size());
    }
    filling_ = false;
}

void TrackPane::showChapterCount(qsizetype chapters)
{
    if (chapters == 0)
        return;
    // A line of its own below the tracks, across the columns; it is no track, so it
    // has no tick and cannot be chosen.
    auto *item = new QTreeWidgetItem(this);
    // English has no translation file to pick the singular from.
    item->setText(numberColumn,
                  chapters == 1 ? tr("1 chapter", "the selected file has one chapter")
                                : tr("%n chapters", "the chapters of the selected file", int(chapters)));
    item->setFlags(Qt::ItemIsEnabled);
    item->setFirstColumnSpanned(true);
}

void TrackPane::keyPressEvent(QKeyEvent *event)
{
    if (const std::optional<bool> next = FocusKeys::controlTabDirection(event)) {
        focusNextPrevChild(*next);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace tonvale
