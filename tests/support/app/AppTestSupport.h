// Helpers shared by the application tests: scratch copies of fixtures (fixture() is the
// shared one), a resources folder that lacks the converter, and the controls tests look for.
#pragma once

#include "support/Fixtures.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

// Copies fixture `name` into `folder` as `copyName`; returns the copy's path.
QString copyFixture(const QTemporaryDir &folder, const QString &name, const QString &copyName);

// Writes `bytes` to `folder`/`name`; returns the path.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes);

// The command lines (arguments joined by spaces) of this user's processes that mention `text`.
QStringList processesMentioning(const QString &text);

// Fills `folder` with the build's resources except the entries named in `without`.
void copyResourcesWithout(const QTemporaryDir &folder, const QStringList &without);

// The main window's Save button.
QPushButton *saveButton(const AppDelegate &delegate);

// The texts of an alert's buttons, sorted.
QStringList buttonTexts(const QMessageBox *alert);

} // namespace tonvale::test
