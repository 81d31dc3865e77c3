// An open panel that lets names lost in decoding through to the intake.
#include "app/OpenPanel.h"

#include "app/MediaTypes.h"

#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QMimeDatabase>

#include <algorithm>

namespace tonvale {

OpenPanel::OpenPanel(QWidget *window, bool takesFolders)
    : QFileDialog(window, tr("Add Media Files")), takesFolders_(takesFolders)
{
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowModality(Qt::WindowModal);
    // The dialog matches the patterns in any letter case.
    setNameFilters({tr("Media files (%1)").arg(mediaPatterns().join(QLatin1Char(' '))), tr("All files (*)")});
}

QStringList OpenPanel::mediaPatterns()
{
    const QMimeDatabase types;
    QStringList patterns;
    for (const QString &name : QString::fromLatin1(mediaTypes).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.append(types.mimeTypeForName(name).globPatterns());
    patterns.sort();
    patterns.removeDuplicates();
    return patterns;
}

bool OpenPanel::nameLostInDecoding(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter) || FileSystem::exists(path))
        return false;
    const QString shown = path.section(QLatin1Char('/'), -1);
    const QStringList names = FileSystem::entryNames(FileSystem::parentOf(path));
    return std::any_of(names.begin(), names.end(), [&](const QString &name) {
        return FileName::hasInvalidBytes(name) && FileName::forDisplay(name) == shown;
    });
}

void OpenPanel::accept()
{
    const QStringList chosen = selectedFiles();
    const bool anyLost = std::any_of(chosen.begin(), chosen.end(), &OpenPanel::nameLostInDecoding);
    const bool restExist = std::all_of(chosen.begin(), chosen.end(), [](const QString &path) {
        return nameLostInDecoding(path) || (FileSystem::exists(path) && !FileSystem::isDirectory(path));
    });
    if (anyLost && restExist) {
        QDialog::accept(); // the intake names each lost name with its reason
        return;
    }
    // Qt's panel goes into a chosen folder on Open; when folders are taken, they are
    // what was chosen.
    const bool anyFolder = std::any_of(chosen.begin(), chosen.end(), &FileSystem::isDirectory);
    const bool allThere = std::all_of(chosen.begin(), chosen.end(), &FileSystem::exists);
    if (takesFolders_ && anyFolder && allThere) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}

} // namespace tonvale
