// The output format row of the main window: "Copy as they are" or "Convert to" a
// format of the core's table, a quality preset for it, the loudness the tracks are
// brought to (for a format that encodes), "Tag the files" and "Split at chapters". The
// widgets show the stored choice and store each change; Save reads the choice back
// from the settings when it builds the jobs.
#pragma once

#include "extract/OutputFormat.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tonvale {

class FormatMenus : public QObject {
    Q_OBJECT
public:
    // The widgets of the row, which the menus fill and keep in step with the settings.
    struct Widgets {
        QRadioButton *copy;
        QRadioButton *convert;
        QComboBox *format;   // formats to convert to, each with its OutputFormat::name as data
        QComboBox *quality;  // the chosen format's presets, each with its quality text as data ("" default)
        QComboBox *loudness; // "As it is" and the targets, each with its LoudnessTarget name as data ("" as it is)
        QWidget *loudnessLabel;
        QCheckBox *tags;
        QCheckBox *splitChapters;
    };

    FormatMenus(const Widgets &widgets, QObject *parent);

    // The choice the settings hold: copy, MP3 when ForceMP3 is on, else the format of
    // "Convert to" with its quality; the loudness target, for a format that encodes;
    // and whether files are tagged and split at chapters.
    static OutputChoice stored();

    // The words of a format in the menu, and of its quality presets.
    static QString formatLabel(OutputFormat::Id format);
    struct Preset {
        QString label;
        QString quality; // OutputQuality::text; "" for the format's default
    };
    static QList<Preset> presets(OutputFormat::Id format);
    // The words of the loudness menu, in order: "As it is", then each target.
    static QList<Preset> loudnessChoices();

private:
    void showStored();
    void fillQualities();
    void storeMode();
    void storeFormat();
    void storeQuality();
    void storeLoudness();
    // The loudness menu takes part only when the chosen mode and format encode.
    void enableLoudness();
    QString currentFormat() const;

    Widgets widgets_;
};

} // namespace tonvale
