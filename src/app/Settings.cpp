// The application's settings: keys and the values they have when never written.
#include "app/Settings.h"

#include "extract/LoudnessTarget.h"
#include "extract/OutputFormat.h"

#include <algorithm>

namespace tonvale {

namespace {

// This is the tidy step of jobsAtOnce. A stored -3 reads as 0, which means automatic, while 4
// stays 4.
int automaticBelowZero(int count)
{
    return std::max(count, 0);
}

// The formats "Convert to" offers: every one that encodes, and Matroska audio.
QString offeredFormat(QString name)
{
    // An unknown name, or the Copy format, falls back to "mp3". This way the menu is never set to
    // something it does not offer.
    const OutputFormat *format = OutputFormat::named(name);
    return format && format->id != OutputFormat::Id::Copy ? name : QStringLiteral("mp3");
}

// The loudness menu's choices: a target's name, or nothing.
QString offeredLoudness(QString name)
{
    // The name is kept only if it matches one of LoudnessTarget's names exactly. Anything else
    // reads as empty, which leaves the tracks as they are.
    for (const LoudnessTarget::Named &target : LoudnessTarget::names()) {
        if (name == QLatin1StringView(target.name))
            return name;
    }
    return {};
}

} // namespace

// Each entry pairs its key with the fallback that QSettings returns when the key was never
// written. Only convertFormat, loudness and jobsAtOnce pass their value through a tidy function.
const Settings::Entry<bool> Settings::forceMP3{QStringLiteral("ForceMP3"), false};
const Settings::Entry<bool> Settings::convert{QStringLiteral("Convert"), false};
const Settings::Entry<QString> Settings::convertFormat{QStringLiteral("ConvertFormat"), QStringLiteral("mp3"),
                                                       &offeredFormat};
const Settings::Entry<QString> Settings::loudness{QStringLiteral("Loudness"), QString(), &offeredLoudness};
const Settings::Entry<bool> Settings::tagFiles{QStringLiteral("TagFiles"), false};
const Settings::Entry<bool> Settings::splitChapters{QStringLiteral("SplitChapters"), false};
const Settings::Entry<bool> Settings::nameFilesWithLanguage{QStringLiteral("NameFilesWithLanguage"), false};
const Settings::Entry<int> Settings::jobsAtOnce{QStringLiteral("JobsAtOnce"), 0, &automaticBelowZero};
const Settings::Entry<bool> Settings::singlePass{QStringLiteral("SinglePass"), false};
const Settings::Entry<bool> Settings::takeFilesInsideFolders{QStringLiteral("TakeFilesInsideFolders"), false};
const Settings::Entry<bool> Settings::keepFolderTree{QStringLiteral("KeepFolderTree"), false};
const Settings::Entry<QStringList> Settings::hiddenLanguages{QStringLiteral("HiddenLanguages"), {}};
const Settings::Entry<QString> Settings::lastSaveFolder{QStringLiteral("LastSaveFolder"), {}};
const Settings::Entry<QByteArray> Settings::mainWindowGeometry{QStringLiteral("MainWindowGeometry"), {}};
const Settings::Entry<QByteArray> Settings::fileListColumns{QStringLiteral("FileListColumns"), {}};

// The entry is built afresh on each call, one key per format under the "Quality/" group, for
// example "Quality/mp3". Its fallback is empty, which stands for the format's default.
Settings::Entry<QString> Settings::qualityOf(const QString &formatName)
{
    return {QStringLiteral("Quality/") + formatName, QString()};
}

} // namespace tonvale
