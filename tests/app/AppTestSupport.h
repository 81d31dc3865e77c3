// Helpers shared by the application tests: fixture paths, scratch copies and a
// resources folder that lacks the converter.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tonvale::testing {

// How long a test waits for an event that should follow at once (a reply on the bus,
// a dialog going away): generous for a loaded machine, and spent only on a failure.
constexpr int eventWaitMs = 60000;

// Absolute path of a generated media fixture.
QString fixture(const QString &name);

// Copies fixture `name` into `folder` as `copyName`; returns the copy's path.
QString copyFixture(const QTemporaryDir &folder, const QString &name, const QString &copyName);

// Writes `bytes` to `folder`/`name`; returns the path.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes);

// The command lines (arguments joined by spaces) of this user's processes that mention `text`.
QStringList processesMentioning(const QString &text);

// Sets TONVALE_RESOURCES for as long as it lives, then puts the old value back.
class ResourcesOverride {
public:
    explicit ResourcesOverride(const QString &folder);
    ~ResourcesOverride();
    ResourcesOverride(const ResourcesOverride &) = delete;
    ResourcesOverride &operator=(const ResourcesOverride &) = delete;

private:
    QByteArray previous_;
    bool hadPrevious_;
};

// Fills `folder` with the build's resources except the entries named in `without`.
void copyResourcesWithout(const QTemporaryDir &folder, const QStringList &without);

} // namespace tonvale::testing
