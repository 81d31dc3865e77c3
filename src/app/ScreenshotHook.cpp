// The pictures scripts/screenshot.sh asks the application for.
#include "app/ScreenshotHook.h"

#include "app/AppDelegate.h"
#include "app/DragAndDropFilesInNSScrollView.h"
#include "app/FileListModel.h"
#include "app/RunFollower.h"
#include "app/SheetDialog.h"
#include "tools/FileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace tonvale {

namespace {

// A picture of `widget` as the PNG `path`; says so on stderr when it cannot be written.
bool savePicture(QWidget *widget, const QString &path)
{
    const bool saved = widget && widget->grab().save(path, "PNG");
    if (!saved)
        std::fprintf(stderr, "Could not write the screenshot %s\n", qPrintable(path));
    return saved;
}

// Whether some row's file is through and another's is being converted.
bool runIsUnderWay(const FileListModel &list)
{
    using State = FileListModel::Status::State;
    bool through = false;
    bool converting = false;
    for (int row = 0; row < list.rowCount(); ++row) {
        const State state = list.status(row).state;
        through = through || state == State::Done || state == State::Failed;
        converting = converting || state == State::Converting;
    }
    return through && converting;
}

// With TONVALE_SCREENSHOT_RUN: the listed files are saved into that folder, and the
// pictures are "<name>-during.png" and "<name>-sheet.png" (the window and the progress
// sheet once a file is through, another converting and the time left is told), then
// `output` and "<name>-report.png" (the window and the report) once the run has ended.
void takeRunScreenshots(AppDelegate &delegate, const QString &output, const QString &folder)
{
    const QString stem = output.endsWith(QStringLiteral(".png")) ? output.chopped(4) : output;
    auto during = std::make_shared<bool>(false);
    QObject::connect(delegate.runFollower(), &RunFollower::lineChanged, &delegate, [&delegate, stem, during] {
        if (*during || !delegate.runFollower()->secondsLeft() || !runIsUnderWay(*delegate.fileListArrayController()))
            return;
        *during = true;
        savePicture(delegate.window(), stem + QStringLiteral("-during.png"));
        savePicture(delegate.progressWindow(), stem + QStringLiteral("-sheet.png"));
    });
    QObject::connect(&delegate, &AppDelegate::extractionFinished, &delegate, [&delegate, output, stem] {
        // A moment for the list and the report to be laid out and painted.
        QTimer::singleShot(500, &delegate, [&delegate, output, stem] {
            const bool saved = savePicture(delegate.window(), output)
                && savePicture(delegate.currentAlert(), stem + QStringLiteral("-report.png"));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    delegate.collectExtractionJobs(folder);
}

} // namespace

void takeScreenshotWhenAsked(AppDelegate &delegate, int launchIntakes)
{
    const QString output = qEnvironmentVariable("TONVALE_SCREENSHOT");
    if (output.isEmpty())
        return;
    QList<QUrl> files;
    const QStringList paths
        = qEnvironmentVariable("TONVALE_SCREENSHOT_FILES").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &path : paths)
        files.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    // With nothing else to take in, an empty intake still ends, and the grab follows it.
    const bool addsFiles = !files.isEmpty() || launchIntakes == 0;
    auto remaining = std::make_shared<int>(launchIntakes + (addsFiles ? 1 : 0));

    QObject::connect(&delegate, &AppDelegate::intakeFinished, &delegate, [&delegate, output, remaining] {
        if (--*remaining != 0)
            return;
        // The first file selected, so that the picture shows its tracks too.
        delegate.fileListView()->selectRow(0);
        // A moment for the list to be laid out and painted with its last row.
        QTimer::singleShot(500, &delegate, [&delegate, output] {
            for (const FileRow &row : delegate.fileListArrayController()->arrangedObjects())
                std::printf("%s\n", FileName::bytes(row.fileName).constData());
            std::fflush(stdout);
            const QString runFolder = qEnvironmentVariable("TONVALE_SCREENSHOT_RUN");
            if (!runFolder.isEmpty())
                takeRunScreenshots(delegate, output, runFolder);
            else
                QCoreApplication::exit(savePicture(delegate.window(), output) ? 0 : 1);
        });
    });
    if (addsFiles)
        delegate.addFiles(files);
}

} // namespace tonvale
