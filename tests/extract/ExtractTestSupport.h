// Helpers shared by the extraction and command-line tests: fake converter scripts in a
// resources folder of their own, and media checks with the real tools. Fixture paths,
// captured output and the resources override come from the shared test support.
#pragma once

#include "extract/ExtractionJob.h"
#include "extract/ExtractionReport.h"
#include "support/CapturedOutput.h"
#include "support/Fixtures.h"
#include "support/ResourcesOverride.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <initializer_list>
#include <optional>

#include <ostream>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tonvale::test {

// Ignores SIGTERM in this process while alive. Converters started meanwhile inherit
// that (an ignored signal stays ignored across exec), so one started after a cancel
// lives through the polite terminate long enough to log its start, and is killed at
// the end of the grace period: a start the cancel should have prevented is seen.
class TerminateIgnored {
public:
    TerminateIgnored();
    ~TerminateIgnored();
    TerminateIgnored(const TerminateIgnored &) = delete;
    TerminateIgnored &operator=(const TerminateIgnored &) = delete;

private:
    struct sigaction saved_ {};
};

// Points TONVALE_RESOURCES at a folder of its own while alive; the real sniffer is
// linked into it, and creator is whatever the test puts there.
class FakeResources {
public:
    FakeResources();
    ~FakeResources();
    QString folder() const { return dir_.path(); }
    // The tool `name` ("sniffer", "creator") as a shell script with this body.
    void script(const QString &name, const QByteArray &body);
    // creator as a shell script with this body.
    void setCreatorScript(const QByteArray &body) { script(QStringLiteral("creator"), body); }
    // This process's environment, which points at the folder, for a program a test starts.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir dir_;
    ResourcesOverride override_{dir_.path()};
};

// A list of texts written as C strings, for tables.
QStringList strings(std::initializer_list<const char *> items);

// The lines of a text file (a fake converter's log); empty when there is none.
QStringList linesOf(const QString &path);

// A path single-quoted for the fake converter scripts.
QByteArray quoted(const QString &path);

// Whether the process whose id a fake converter wrote to pidFile still exists (a
// converter must not outlive its run); false when nothing was written.
bool processExists(const QString &pidFile);
// The same for a process id given as text.
bool processIdExists(const QString &pid);
// The command words that run a program with file permission bits applying to it,
// also when the tests run as root (who otherwise ignores them): setpriv without the
// capabilities that override them. Empty for any other user.
QStringList obeyingPermissions();
// The same as words for a shell script, each followed by a space.
QByteArray obeyingPermissionsInScript();

QString realFfmpeg();
QString realFfprobe();

// Runs a tool to its end and returns its standard output; empty on failure.
QByteArray runTool(const QString &program, const QStringList &arguments);

// codec_type,codec_name of every stream of a file, as the probe reports them.
QStringList streamsOf(const QString &path);

// Whether stream `map` of `source` and the first audio stream of `output` hold the
// same audio: the same packets, or the same decoded samples.
bool sameAudio(const QString &source, const QString &map, const QString &output);

struct RunOutcome {
    std::optional<ExtractionReport> report; // nothing when the run did not finish in time
    QList<double> progress;
    qint64 milliseconds = 0;        // start to finished
    qint64 cancelToFinishedMs = -1; // cancel() to finished, when cancelled
};

struct RunControl {
    bool cancelAtStart = false;             // cancel() right after start()
    std::function<bool(double)> cancelWhen; // cancel() at the first progress value it accepts
    std::function<void(double)> onProgress; // called with every progress value
    int timeLimitMs = 60000;
    int jobsAtOnce = 1;
    bool intoExistingFolder = false; // startInExistingFolder instead of start
};

// Starts a runner, cancels it as `control` says, and spins an event loop until
// finished or the time limit.
RunOutcome runExtraction(const QList<ExtractionJob> &jobs, const QString &outputFolder, bool replaceExisting,
                         const RunControl &control = {});

} // namespace tonvale::test
