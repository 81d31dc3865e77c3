// The format row's words, what each change stores, and the stored choice read back.
#include "app/FormatMenus.h"

#include "app/Settings.h"
#include "extract/LoudnessTarget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <span>

namespace tonvale {

namespace {

// The labels are marked in the "tonvale::FormatMenus" context so that tr() in FormatMenus finds
// their translations when they are shown.
struct PresetWords {
    const char *label;
    const char *quality; // "" for the format's default
};

struct FormatWords {
    OutputFormat::Id format;
    const char *label;
    std::span<const PresetWords> presets; // empty: the format takes no quality
};

// The first preset of each format has an empty quality, so it is the entry that is chosen when the
// stored quality matches none of the others.
constexpr PresetWords mp3Presets[] = {
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "Converter default"), ""},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "V0 (best VBR)"), "V0"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "V2"), "V2"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "V5"), "V5"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "320 kb/s"), "320k"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "192 kb/s"), "192k"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "128 kb/s"), "128k"},
};
constexpr PresetWords aacPresets[] = {
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "64 kb/s per channel"), ""},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "128 kb/s"), "128k"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "192 kb/s"), "192k"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "256 kb/s"), "256k"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "384 kb/s"), "384k"},
};
constexpr PresetWords opusPresets[] = {
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "64 kb/s per channel"), ""},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "64 kb/s"), "64k"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "96 kb/s"), "96k"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "128 kb/s"), "128k"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "192 kb/s"), "192k"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "256 kb/s"), "256k"},
};
constexpr PresetWords flacPresets[] = {
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "Level 5 (default)"), ""},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "Level 0 (fastest)"), "0"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "Level 8 (smaller)"), "8"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "Level 12 (smallest)"), "12"},
};

// The words of every format "Convert to" offers; copy is the other radio button.
constexpr FormatWords formatWords[] = {
    {OutputFormat::Id::Matroska, QT_TRANSLATE_NOOP("tonvale::FormatMenus", "Matroska audio (no re-encoding)"), {}},
    {OutputFormat::Id::MP3, QT_TRANSLATE_NOOP("tonvale::FormatMenus", "MP3"), mp3Presets},
    {OutputFormat::Id::AAC, QT_TRANSLATE_NOOP("tonvale::FormatMenus", "AAC"), aacPresets},
    {OutputFormat::Id::Opus, QT_TRANSLATE_NOOP("tonvale::FormatMenus", "Opus"), opusPresets},
    {OutputFormat::Id::FLAC, QT_TRANSLATE_NOOP("tonvale::FormatMenus", "FLAC"), flacPresets},
    {OutputFormat::Id::WAV, QT_TRANSLATE_NOOP("tonvale::FormatMenus", "WAV"), {}},
};

// The loudness menu: as it is, then each of LoudnessTarget's names.
constexpr PresetWords loudnessWords[] = {
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "As it is"), ""},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "Broadcast (−23 LUFS)"), "ebu"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "Podcast (−16 LUFS)"), "podcast"},
    {QT_TRANSLATE_NOOP("tonvale::FormatMenus", "Streaming (−14 LUFS)"), "streaming"},
};

// Looks through the table in order; Copy, or any format not listed, gives nullptr.
const FormatWords *wordsOf(OutputFormat::Id format)
{
    for (const FormatWords &words : formatWords) {
        if (words.format == format)
            return &words;
    }
    return nullptr;
}

QString mp3Name()
{
    return QString::fromLatin1(OutputFormat::of(OutputFormat::Id::MP3).name);
}

} // namespace

QString FormatMenus::formatLabel(OutputFormat::Id format)
{
    const FormatWords *words = wordsOf(format);
    // A format without words in the table is shown by its name in the core's table.
    return words ? tr(words->label) : QString::fromLatin1(OutputFormat::of(format).name);
}

// Gives an empty list for a format that takes no quality or is not in the table, which
// fillQualities turns into a single disabled placeholder.
QList<FormatMenus::Preset> FormatMenus::presets(OutputFormat::Id format)
{
    QList<Preset> presets;
    if (const FormatWords *words = wordsOf(format)) {
        for (const PresetWords &preset : words->presets)
            presets.append({tr(preset.label), QString::fromLatin1(preset.quality)});
    }
    return presets;
}

QList<FormatMenus::Preset> FormatMenus::loudnessChoices()
{
    QList<Preset> choices;
    for (const PresetWords &words : loudnessWords)
        choices.append({tr(words.label), QString::fromLatin1(words.quality)});
    return choices;
}

// Traced through the code: ForceMP3 on gives MP3 whatever Convert and ConvertFormat hold. ForceMP3
// off with Convert off gives the choice with only tags and chapters filled in. ForceMP3 off with
// Convert on and ConvertFormat "MP3" also returns early, so MP3 is reached only through ForceMP3,
// which storeMode keeps in step.
OutputChoice FormatMenus::stored()
{
    OutputChoice choice;
    choice.tags = Settings::tagFiles.read();
    choice.splitChapters = Settings::splitChapters.read();
    // ForceMP3 stays the one switch of the two specified modes: on, it means MP3.
    const QString name = Settings::forceMP3.read() ? mp3Name() : Settings::convertFormat.read();
    if (!Settings::forceMP3.read() && (!Settings::convert.read() || name == mp3Name()))
        return choice;
    const OutputFormat *format = OutputFormat::named(name);
    choice.format = format->id;
    // Each format keeps its own stored quality text, which the format itself parses.
    choice.quality = format->readQuality(Settings::qualityOf(name).read());
    if (format->encodes)
        choice.loudness = LoudnessTarget::read(Settings::loudness.read());
    return choice;
}

FormatMenus::FormatMenus(const Widgets &widgets, QObject *parent) : QObject(parent), widgets_(widgets)
{
    // Each item carries the format's core name as its data, which findData in showStored and
    // currentFormat() rely on.
    for (const OutputFormat &format : OutputFormat::all()) {
        if (format.id != OutputFormat::Id::Copy)
            widgets_.format->addItem(formatLabel(format.id), QString::fromLatin1(format.name));
    }
    for (const Preset &choice : loudnessChoices())
        widgets_.loudness->addItem(choice.label, choice.quality);
    // Runs after both menus are filled, because it selects items by their data.
    showStored();
    // activated and clicked are sent only for the user's own actions, so the setChecked and
    // setCurrentIndex calls in showStored and storeFormat store nothing and do not call back into
    // these slots.
    connect(widgets_.copy, &QRadioButton::clicked, this, &FormatMenus::storeMode);
    connect(widgets_.convert, &QRadioButton::clicked, this, &FormatMenus::storeMode);
    connect(widgets_.format, &QComboBox::activated, this, &FormatMenus::storeFormat);
    connect(widgets_.quality, &QComboBox::activated, this, &FormatMenus::storeQuality);
    connect(widgets_.loudness, &QComboBox::activated, this, &FormatMenus::storeLoudness);
    connect(widgets_.tags, &QCheckBox::clicked, this, [](bool checked) { Settings::tagFiles.write(checked); });
    connect(widgets_.splitChapters, &QCheckBox::clicked, this,
            [](bool checked) { Settings::splitChapters.write(checked); });
}

void FormatMenus::showStored()
{
    const OutputChoice choice = stored();
    (choice.format == OutputFormat::Id::Copy ? widgets_.copy : widgets_.convert)->setChecked(true);
    // A stored MP3 selects MP3 even when ConvertFormat names another format; findData gives -1 for
    // an unknown name, and std::max turns that into the first item.
    const QString name = choice.format == OutputFormat::Id::MP3 ? mp3Name() : Settings::convertFormat.read();
    widgets_.format->setCurrentIndex(std::max(widgets_.format->findData(name), 0));
    // Must follow the format's selection, since fillQualities reads currentFormat().
    fillQualities();
    // The loudness comes straight from the setting, not from the choice, so a target stored
    // earlier is still shown while copying or converting to a format that does not encode.
    widgets_.loudness->setCurrentIndex(std::max(widgets_.loudness->findData(Settings::loudness.read()), 0));
    enableLoudness();
    widgets_.tags->setChecked(choice.tags);
    widgets_.splitChapters->setChecked(choice.splitChapters);
}

void FormatMenus::enableLoudness()
{
    // Loudness is enabled only in convert mode and only for a format that encodes; copy mode
    // disables it whatever the format menu shows.
    const bool encodes = widgets_.convert->isChecked() && OutputFormat::named(currentFormat())->encodes;
    widgets_.loudness->setEnabled(encodes);
    widgets_.loudnessLabel->setEnabled(encodes);
}

void FormatMenus::fillQualities()
{
    const QString name = currentFormat();
    const QList<Preset> choices = presets(OutputFormat::named(name)->id);
    widgets_.quality->clear();
    for (const Preset &preset : choices)
        widgets_.quality->addItem(preset.label, preset.quality);
    if (choices.isEmpty())
        widgets_.quality->addItem(tr("No quality to choose"), QString());
    widgets_.quality->setEnabled(!choices.isEmpty());
    // The quality is read under the current format's own key; a stored text with no preset selects
    // the first preset, the format's default.
    widgets_.quality->setCurrentIndex(std::max(widgets_.quality->findData(Settings::qualityOf(name).read()), 0));
}

QString FormatMenus::currentFormat() const
{
    return widgets_.format->currentData().toString();
}

void FormatMenus::storeMode()
{
    const bool converting = widgets_.convert->isChecked();
    Settings::convert.write(converting);
    // For example, Convert with MP3 selected writes convert=true and forceMP3=true; switching to
    // Copy afterwards writes both as false.
    Settings::forceMP3.write(converting && currentFormat() == mp3Name());
    enableLoudness();
}

// The order matters: the format is stored, its qualities are refilled, Convert is checked without
// sending clicked, and then storeMode writes the mode and ForceMP3 for the new format.
void FormatMenus::storeFormat()
{
    Settings::convertFormat.write(currentFormat());
    fillQualities();
    // Choosing a format means converting to it.
    widgets_.convert->setChecked(true);
    storeMode();
}

void FormatMenus::storeQuality()
{
    // Stored under the current format's key, so a quality chosen for one format leaves the other
    // formats' qualities as they were.
    Settings::qualityOf(currentFormat()).write(widgets_.quality->currentData().toString());
}

void FormatMenus::storeLoudness()
{
    Settings::loudness.write(widgets_.loudness->currentData().toString());
}

} // namespace tonvale
