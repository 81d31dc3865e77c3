// Fixture, resource and control helpers for the application tests.
#include "support/app/AppTestSupport.h"

#include "app/AppDelegate.h"
#include "app/SavePanel.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

namespace tonvale::test {

// The target is removed first because QFile::copy does not overwrite an existing file. Without
// this, a second copy under the same name would keep the old contents.
QString copyFixture(const QTemporaryDir &folder, const QString &name, const QString &copyName)
{
    const QString target = folder.filePath(copyName);
    QFile::remove(target);
    QFile::copy(fixture(name), target);
    return target;
}

// Truncate makes sure that writing shorter bytes over an older file leaves none of its old bytes.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

// All resources except the converter are copied, and then the script is written under the
// converter's name. The override comes last, once the folder is complete.
ConverterScript::ConverterScript(const QString &body)
{
    copyResourcesWithout(dir_, {QStringLiteral("creator")});
    // canonicalFilePath resolves links, so REAL names the real file even when the build's entry is
    // a link.
    const QString real = QFileInfo(QStringLiteral(TONVALE_TEST_BUILD_RESOURCES "/creator")).canonicalFilePath();
    const QString script = QStringLiteral("#!/bin/sh\nREAL='%1'\nLOG='%2'\n%3\n").arg(real, log(), body);
    const QString path = writeFile(dir_, QStringLiteral("creator"), script.toUtf8());
    // The owner's execute bit is added to the new file's mode so the script can be started as the
    // converter.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // override_ is declared after dir_, so it is destroyed first: the variable is put back before
    // the temporary folder is removed.
    override_ = std::make_unique<ResourcesOverride>(dir_.path());
}

QString chooseSaveFolder(const AppDelegate &delegate, const QString &folder, const QString &name,
                         const std::function<void()> &trigger)
{
    // The trigger runs before the panel is looked up. A null panel therefore means this trigger
    // opened none.
    trigger();
    SavePanel *panel = delegate.savePanel();
    if (!panel)
        return {};
    panel->setDirectory(folder);
    panel->selectFile(name);
    const QString chosen = panel->chosenPath();
    panel->accept(); // what its Save button does
    return chosen;
}

std::optional<ExtractionReport> waitForRun(AppDelegate &delegate)
{
    QSignalSpy finished(&delegate, &AppDelegate::extractionFinished);
    // When no run is going, this returns at once instead of spending runWaitMs waiting for a
    // signal that will not come.
    if (!delegate.isExtractionRunning() && finished.isEmpty())
        return std::nullopt;
    if (!finished.wait(runWaitMs))
        return std::nullopt;
    // The report is the first argument of the first extractionFinished emission.
    return finished.first().first().value<ExtractionReport>();
}

QStringList processesMentioning(const QString &text)
{
    QStringList found;
    // Only the numeric entries of /proc are processes. One that ends or cannot be read between
    // listing and opening is skipped.
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &pid : pids) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // cmdline separates arguments with NUL bytes, including one after the last. Replacing them
        // with spaces and trimming gives "a b c" for three arguments.
        const QString commandLine = QString::fromLocal8Bit(file.readAll().replace('\0', ' ')).trimmed();
        if (commandLine.contains(text))
            found.append(commandLine);
    }
    return found;
}

void copyResourcesWithout(const QTemporaryDir &folder, const QStringList &without)
{
    const QDir source(QStringLiteral(TONVALE_TEST_BUILD_RESOURCES));
    // QDir::System also lists special files, so entries that are not plain files are carried over
    // too.
    const QFileInfoList entries = source.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (without.contains(entry.fileName()))
            continue;
        const QString target = folder.filePath(entry.fileName());
        // A link is recreated pointing at the same target rather than copied, so the entry
        // resolves where the build's own does.
        if (entry.isSymLink())
            QFile::link(entry.symLinkTarget(), target);
        else
            QFile::copy(entry.absoluteFilePath(), target);
    }
}

QPushButton *saveButton(const AppDelegate &delegate)
{
    // The button is found by its object name, which gives null when the window has no such child.
    return delegate.window()->findChild<QPushButton *>(QStringLiteral("saveButton"));
}

QStringList buttonTexts(const QMessageBox *alert)
{
    QStringList texts;
    const QList<QAbstractButton *> buttons = alert->buttons();
    for (const QAbstractButton *button : buttons)
        texts.append(button->text());
    // Sorting lets a test compare texts without depending on the order in which the alert lays out
    // its buttons.
    texts.sort();
    return texts;
}

QAbstractButton *buttonWithText(const QMessageBox *alert, const QString &text)
{
    const QList<QAbstractButton *> buttons = alert->buttons();
    // The first button whose text matches exactly is returned. Text that differs only in case does
    // not match.
    for (QAbstractButton *button : buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace tonvale::test
