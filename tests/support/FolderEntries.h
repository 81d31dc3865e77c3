// What a folder holds, for the tests that check what a run left behind.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace tonvale::test {

// The names in `folder`, hidden ones included, sorted by name; none when it is missing.
inline QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace tonvale::test
