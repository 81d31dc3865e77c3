// Helpers shared by the application tests: scratch copies of fixtures (fixture() is the
// shared one), a resources folder that lacks the converter or has a scripted one, the
// steps of a save, and the controls tests look for.
#pragma once

#include "extract/ExtractionReport.h"
#include "support/Fixtures.h"
#include "support/ResourcesOverride.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QMessageBox;
class QPushButton;

namespace tonvale {
class AppDelegate;
}

namespace tonvale::test {

// How long a test waits for an event that should follow at once (a reply on the bus,
// a dialog going away): generous for a loaded machine, and spent only on a failure.
constexpr int eventWaitMs = 60000;
// How long a test waits for an intake or a run of a few small fixtures.
constexpr int intakeWaitMs = 120000;
constexpr int runWaitMs = 120000;

// Copies fixture `name` into `folder` as `copyName`; returns the copy's path.
QString copyFixture(const QTemporaryDir &folder, const QString &name, const QString &copyName);

// Writes `bytes` to `folder`/`name`; returns the path.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes);

// The command lines (arguments joined by spaces) of this user's processes that mention `text`.
QStringList processesMentioning(const QString &text);

// Fills `folder` with the build's resources except the entries named in `without`.
void copyResourcesWithout(const QTemporaryDir &folder, const QStringList &without);

// A resources folder whose converter is a shell script: `body` runs with REAL (the
// real converter) and LOG (a file beside the script) set, and usually ends by handing
// over to "$REAL". TONVALE_RESOURCES points at the folder while this lives.
class ConverterScript {
public:
    explicit ConverterScript(const QString &body);
    QString log() const { return dir_.filePath(QStringLiteral("creator.log")); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ResourcesOverride> override_;
};

// Opens the save panel with `trigger`, chooses `name` in `folder` and accepts it;
// returns the chosen path, or an empty text when no panel opened.
QString chooseSaveFolder(const AppDelegate &delegate, const QString &folder, const QString &name,
                         const std::function<void()> &trigger);
// Waits for the run going to end; its report, or nothing when none was going or it
// did not end in time.
std::optional<ExtractionReport> waitForRun(AppDelegate &delegate);

// The main window's Save button.
QPushButton *saveButton(const AppDelegate &delegate);

// The texts of an alert's buttons, sorted.
QStringList buttonTexts(const QMessageBox *alert);

// The alert's button with exactly this text, or none.
QAbstractButton *buttonWithText(const QMessageBox *alert, const QString &text);

} // namespace tonvale::test
