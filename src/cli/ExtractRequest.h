// What `tonvale-cli extract` was asked for: its options read and checked, and the
// intake and runner settings they make.
#pragma once

#include "extract/IntakePipeline.h"
#include "extract/OutputFormat.h"
#include "extract/TrackSelection.h"
#include "probe/FileProbe.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <variant>

namespace tonvale {

struct ExtractRequest {
    // How the run's progress is written on stderr: the human line, or --progress json.
    enum class Progress { Line, Json };

    QStringList files;      // each FILE as given, for messages
    QStringList paths;      // the same made absolute
    QString folderArgument; // FOLDER as given
    QString folder;         // FOLDER made absolute
    OutputChoice output;    // --format (or --mp3), --quality, --tags, --split-chapters, --loudness
    bool replace = false;
    bool dryRun = false;
    bool singlePass = false;
    bool nameLanguage = false;
    bool recursive = false; // a FILE that is a folder stands for the files inside it
    bool keepTree = false;  // with recursive: outputs keep the folders below each such FILE
    TrackSelection selection;
    QStringList selectionArguments; // the --track and --language options as given, for messages
    std::optional<int> jobsAtOnce;  // automatic when not given
    Progress progress = Progress::Line;
    std::chrono::milliseconds probeTimeLimit = FileProbe::defaultTimeLimit;

    // The arguments after the verb as a request, or the exit status when they are a
    // usage error (said on stderr with the usage) or --help (the usage on stdout).
    static std::variant<ExtractRequest, int> read(const QStringList &arguments);

    IntakePipeline::Options intakeOptions() const;

    // How many converters run at once: --jobs, or the automatic count for this run.
    int converterCount() const;
};

} // namespace tonvale
