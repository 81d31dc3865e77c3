// Reads and checks the extract verb's options.
#include "cli/ExtractRequest.h"

#include "cli/ArgumentScanner.h"
#include "cli/ContractOutput.h"
#include "cli/ExtractCommand.h"
#include "extract/JobsAtOnce.h"
#include "extract/LoudnessTarget.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QThread>

#include <iostream>

namespace tonvale {

namespace {

// Writes the message on stderr after the verb's prefix, then a blank line and the whole usage
// text, and flushes. It returns 2, the usage-error exit status the usage text promises. Every
// caller returns this value as it is, so read() hands the status back in the int side of its
// variant.
int usageError(const QString &message)
{
    std::cerr << "tonvale-cli extract: " << FileName::bytes(message).toStdString() << "\n\n"
              << ExtractCommand::usage().toStdString() << std::flush;
    return 2;
}

// The output options as given, read once every option is in: their order does not matter.
struct OutputOptions {
    std::optional<QString> format; // --format
    bool mp3 = false;              // --mp3
    // Kept as text until the format is known, because what --quality accepts depends on the
    // format's row.
    std::optional<QString> quality;
    bool tags = false;
    bool splitChapters = false;
    // Raw text: it is read by LoudnessTarget::read only once readOutput has checked that the
    // chosen format encodes.
    std::optional<QString> loudness; // --loudness
};

// The formats that take a quality, as "mp3, aac, opus or flac".
QString formatsWithQualities()
{
    // Only rows with a non-empty qualities list are named, so the message lists only the formats
    // that take --quality.
    QStringList names;
    for (const OutputFormat &format : OutputFormat::all()) {
        if (!format.qualities.empty())
            names.append(QString::fromLatin1(format.name));
    }
    // takeLast removes the final name, so the join puts commas between the others and " or "
    // before that one.
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// The names --loudness takes, as "ebu, podcast or streaming".
QString loudnessNames()
{
    // Built from LoudnessTarget::names() in table order, so the error message follows the table
    // whenever a name is added.
    QStringList names;
    for (const LoudnessTarget::Named &target : LoudnessTarget::names())
        names.append(QString::fromLatin1(target.name));
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// --format, --mp3, --quality and --loudness checked against each other and the format table.
std::variant<OutputChoice, int> readOutput(const OutputOptions &given)
{
    // --format wins, then --mp3, then copy. Only --mp3 gives "mp3"; neither option gives "copy";
    // --format aac --mp3 still names aac and is then refused below.
    const QString name = given.format.value_or(given.mp3 ? QStringLiteral("mp3") : QStringLiteral("copy"));
    const OutputFormat *format = OutputFormat::named(name);
    if (!format)
        return usageError(QStringLiteral("unknown FORMAT \"%1\" (one of %2)").arg(name, OutputFormat::names()));
    // --mp3 with --format mp3 passes, because the format's id is compared rather than the name.
    // Any other --format together with --mp3 is a conflict.
    if (given.mp3 && format->id != OutputFormat::Id::MP3)
        return usageError(QStringLiteral("--mp3 means --format mp3; it cannot go with --format %1").arg(name));
    // The quality starts empty. --tags and --split-chapters are carried over unchecked because
    // they fit every format.
    OutputChoice choice{format->id, std::nullopt, given.tags, given.splitChapters};
    if (given.loudness) {
        // Checked before --quality: without an encoding format nothing else matters.
        if (!format->encodes)
            return usageError(QStringLiteral("--loudness needs an encoding format: it changes the audio"));
        // An empty result means the text is neither a LUFS value between lowest and highest nor
        // one of the table's names. The error then lists both.
        choice.loudness = LoudnessTarget::read(*given.loudness);
        if (!choice.loudness)
            return usageError(QStringLiteral("--loudness takes a LUFS value from %1 to %2, or %3, not \"%4\"")
                                  .arg(LoudnessTarget::lowest)
                                  .arg(LoudnessTarget::highest)
                                  .arg(loudnessNames(), *given.loudness));
    }
    // With no --quality the choice is complete and its quality stays empty.
    if (!given.quality)
        return choice;
    if (format->qualities.empty())
        return usageError(QStringLiteral("--quality is for %1, not %2").arg(formatsWithQualities(), name));
    // Each format parses its own quality text. On failure, qualityValues() gives the accepted
    // forms for this format only.
    choice.quality = format->readQuality(*given.quality);
    if (!choice.quality)
        return usageError(
            QStringLiteral("--quality for %1 takes %2, not \"%3\"").arg(name, format->qualityValues(), *given.quality));
    return choice;
}

} // namespace

// Options are handled in the order the scanner gives them, and each one either fills a field or
// returns a status. --format, --quality and --loudness may be repeated with the same value, but a
// different value is an error. -o may be given only once. -j, --progress and --time-limit keep
// their last value. Boolean flags may repeat. The output options are checked together after the
// loop, then FOLDER, FILE and --keep-tree, in that order.
std::variant<ExtractRequest, int> ExtractRequest::read(const QStringList &arguments)
{
    ExtractRequest request;
    OutputOptions output;
    ArgumentScanner scanner(arguments);
    while (const std::optional<QString> option = scanner.nextOption()) {
        // Returns 0 at once. Options after --help are never checked, but a bad option before it
        // has already returned 2.
        if (ArgumentScanner::isHelp(*option)) {
            ContractOutput::writeLine(ExtractCommand::usage().trimmed().toStdString());
            return 0;
        } else if (*option == QStringLiteral("-o") || *option == QStringLiteral("--output")) {
            const std::optional<QString> value = scanner.takeValue();
            // An empty FOLDER is refused here, while an empty --format value goes on and fails
            // later as an unknown FORMAT.
            if (!value || value->isEmpty())
                return usageError(QStringLiteral("%1 needs a FOLDER").arg(*option));
            // Unlike --format, a second -o is refused even when it repeats the same folder.
            if (!request.folderArgument.isEmpty())
                return usageError(QStringLiteral("only one output FOLDER can be given"));
            request.folderArgument = *value;
        } else if (*option == QStringLiteral("--mp3")) {
            output.mp3 = true;
        } else if (*option == QStringLiteral("--format") || *option == QStringLiteral("--quality")) {
            const std::optional<QString> value = scanner.takeValue();
            if (!value)
                return usageError(QStringLiteral("%1 needs a value").arg(*option));
            // One branch serves both options. slot refers to the field named by the option, so
            // "--format aac --format aac" is accepted and "--format aac --format mp3" is not.
            std::optional<QString> &slot = *option == QStringLiteral("--format") ? output.format : output.quality;
            if (slot && *slot != *value)
                return usageError(QStringLiteral("only one %1 can be given").arg(*option));
            slot = value;
        } else if (*option == QStringLiteral("--loudness")) {
            const std::optional<QString> value = scanner.takeValue();
            if (!value)
                return usageError(QStringLiteral("--loudness needs a TARGET"));
            if (output.loudness && *output.loudness != *value)
                return usageError(QStringLiteral("only one --loudness can be given"));
            output.loudness = value;
        } else if (*option == QStringLiteral("--tags")) {
            output.tags = true;
        } else if (*option == QStringLiteral("--split-chapters")) {
            output.splitChapters = true;
        } else if (*option == QStringLiteral("--replace")) {
            request.replace = true;
        } else if (*option == QStringLiteral("--dry-run")) {
            request.dryRun = true;
        } else if (*option == QStringLiteral("--single-pass")) {
            request.singlePass = true;
        } else if (*option == QStringLiteral("--name-language")) {
            request.nameLanguage = true;
        } else if (*option == QStringLiteral("-r") || *option == QStringLiteral("--recursive")) {
            request.recursive = true;
        } else if (*option == QStringLiteral("--keep-tree")) {
            request.keepTree = true;
        } else if (*option == QStringLiteral("--track") || *option == QStringLiteral("--language")) {
            const std::optional<QString> value = scanner.takeValue();
            const bool numbers = *option == QStringLiteral("--track");
            // A missing value and a value that commaList rejects both lead to the same error.
            const auto list = value ? ArgumentScanner::commaList(*value) : std::nullopt;
            if (!list)
                return usageError(QStringLiteral("%1 needs a comma-separated LIST").arg(*option));
            // Languages are added unchecked. Each track number must pass positiveCount, so "0" or
            // "x" stops the whole read. Repeated --track or --language options add to the same
            // selection.
            for (const QString &item : *list) {
                if (!numbers) {
                    request.selection.languages.append(item);
                } else if (const auto number = ArgumentScanner::positiveCount(item)) {
                    request.selection.numbers.append(*number);
                } else {
                    return usageError(
                        QStringLiteral("--track takes track numbers of at least 1, not \"%1\"").arg(item));
                }
            }
            // The option and its raw value are kept in the order given, for messages about the
            // selection.
            request.selectionArguments << *option << *value;
        } else if (*option == QStringLiteral("-j") || *option == QStringLiteral("--jobs")) {
            const std::optional<QString> value = scanner.takeValue();
            // jobsAtOnce stays empty without -j, which makes converterCount() fall back to the
            // automatic count.
            const auto count = value ? ArgumentScanner::positiveCount(*value) : std::nullopt;
            if (!count)
                return usageError(QStringLiteral("%1 needs a whole number of at least 1").arg(*option));
            request.jobsAtOnce = count;
        } else if (*option == QStringLiteral("--progress")) {
            const std::optional<QString> value = scanner.takeValue();
            if (!value)
                return usageError(QStringLiteral("--progress needs a value (json)"));
            // "json" is the only value accepted, and it is compared case-sensitively.
            if (*value != QStringLiteral("json"))
                return usageError(QStringLiteral("--progress takes json, not \"%1\"").arg(*value));
            request.progress = Progress::Json;
        } else if (*option == QStringLiteral("--time-limit")) {
            const std::optional<QString> value = scanner.takeValue();
            const auto limit = value ? ArgumentScanner::timeLimit(*value) : std::nullopt;
            if (!limit)
                return usageError(QStringLiteral("--time-limit needs a number of seconds above 0"));
            request.probeTimeLimit = *limit;
        } else {
            return usageError(QStringLiteral("unknown option %1").arg(*option));
        }
    }
    // The output options are checked before FOLDER and FILE, so an output option error is reported
    // ahead of a missing FOLDER.
    const std::variant<OutputChoice, int> choice = readOutput(output);
    if (const int *status = std::get_if<int>(&choice))
        return *status;
    request.output = std::get<OutputChoice>(choice);
    // Every argument that is not an option, including any after "--", as the scanner collected it.
    request.files = scanner.files();
    if (request.folderArgument.isEmpty())
        return usageError(QStringLiteral("no output FOLDER given (-o FOLDER)"));
    if (request.files.isEmpty())
        return usageError(QStringLiteral("no FILE given"));
    // Without -r there is no tree to keep; taking it silently would flatten the tree
    // the user asked to keep.
    if (request.keepTree && !request.recursive)
        return usageError(QStringLiteral("--keep-tree needs -r (--recursive)"));
    // Absolute first, as for probe: the converter then never reads a name as an
    // option or a protocol.
    request.folder = FileSystem::absolute(request.folderArgument);
    // paths stays index-aligned with files, so the original text of a path can be recovered from
    // its position in the list.
    for (const QString &file : std::as_const(request.files))
        request.paths.append(FileSystem::absolute(file));
    return request;
}

// Reads only the fields read() set: the absolute folder, the output choice with singlePass and
// nameLanguage, the selection, keepTree, -r and the time limit. It must be called on a request
// that read() returned.
IntakePipeline::Options ExtractRequest::intakeOptions() const
{
    IntakePipeline::Options options;
    options.timeLimit = probeTimeLimit;
    options.jobs = IntakePipeline::JobPlan{folder, ExtractionJob::Style{output, singlePass, nameLanguage}, selection,
                                           keepTree};
    options.walkFolders = recursive;
    // The folder the run writes is never its own input (a run into a folder inside
    // the tree, replacing the last run's).
    options.walkLeavesOut = {folder};
    return options;
}

int ExtractRequest::converterCount() const
{
    // value_or takes its argument already evaluated, so JobsAtOnce::automatic runs even when
    // --jobs was given. It is passed the output row, the input paths, the folder and the number of
    // threads Qt reports the machine can run at once.
    return jobsAtOnce.value_or(JobsAtOnce::automatic(output.row(), paths, folder, QThread::idealThreadCount()));
}

} // namespace tonvale
