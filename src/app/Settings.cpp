// The application's settings: keys and the values they have when never written.
#include "app/Settings.h"

#include <algorithm>

namespace tonvale {

namespace {

int automaticBelowZero(int count)
{
    return std::max(count, 0);
}

} // namespace

const Settings::Entry<bool> Settings::forceMP3{QStringLiteral("ForceMP3"), false};
const Settings::Entry<bool> Settings::nameFilesWithLanguage{QStringLiteral("NameFilesWithLanguage"), false};
const Settings::Entry<int> Settings::jobsAtOnce{QStringLiteral("JobsAtOnce"), 0, &automaticBelowZero};
const Settings::Entry<bool> Settings::singlePass{QStringLiteral("SinglePass"), false};
const Settings::Entry<bool> Settings::takeFilesInsideFolders{QStringLiteral("TakeFilesInsideFolders"), false};
const Settings::Entry<bool> Settings::keepFolderTree{QStringLiteral("KeepFolderTree"), false};
const Settings::Entry<QStringList> Settings::hiddenLanguages{QStringLiteral("HiddenLanguages"), {}};
const Settings::Entry<QString> Settings::lastSaveFolder{QStringLiteral("LastSaveFolder"), {}};
const Settings::Entry<QByteArray> Settings::mainWindowGeometry{QStringLiteral("MainWindowGeometry"), {}};
const Settings::Entry<QByteArray> Settings::fileListColumns{QStringLiteral("FileListColumns"), {}};

} // namespace tonvale
