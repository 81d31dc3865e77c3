// Arguments, then the intake pipeline (without jobs), whose files are printed in
// argument order as soon as each is ready.
#include "cli/ProbeCommand.h"

#include "cli/ArgumentScanner.h"
#include "cli/ContractOutput.h"
#include "cli/FolderArguments.h"
#include "extract/IntakePipeline.h"
#include "probe/ProbeJson.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"
#include "json/JSONWriter.h"

#include <iostream>

namespace tonvale {

namespace {

// Same pattern as the extract verb, but with probe's prefix and usage text. Returns 2, which run()
// hands straight back.
int usageError(const QString &message)
{
    std::cerr << "tonvale-cli probe: " << FileName::bytes(message).toStdString() << "\n\n"
              << ProbeCommand::usage().toStdString() << std::flush;
    return 2;
}

} // namespace

QString ProbeCommand::usage()
{
    // Only -r, --workers, --time-limit, "--" and help are described here, and run() accepts
    // exactly these options plus help.
    return QStringLiteral("Usage: tonvale-cli probe [-r] [--workers N] [--time-limit SECONDS] [--] FILE...\n"
                          "  Probes each FILE with the sniffer and prints, in the order given, one line of\n"
                          "  compact JSON per FILE: {\"file\", \"taken\", \"reason\", \"probe\", \"row\"}.\n"
                          "  \"taken\" says whether the desktop application would list the file, \"reason\"\n"
                          "  why not; \"row\" is its file row when taken, otherwise null.\n"
                          "  -r, --recursive      a FILE that is a folder stands for the files inside it and\n"
                          "                       its subfolders, in the order and with the rules of\n"
                          "                       extract -r (without it, a folder is a FILE not taken);\n"
                          "                       \"file\" is the folder as given and the path below it\n"
                          "  --workers N          files probed at the same time (default: one per core)\n"
                          "  --time-limit SECONDS a probe still running then is stopped and the file\n"
                          "                       refused (default: 20)\n"
                          "  --                   every later argument is a FILE, even one starting with -\n"
                          "  Exit status: 0 every file was probed, 1 the sniffer could not be run or a\n"
                          "  folder could not be read (it is named on stderr), 2 usage error.\n");
}

// Parses the options, makes the FILE arguments absolute, then runs the intake pipeline without
// jobs. Each result is printed as one JSON line as soon as it is ready. Problems are collected in
// two flags and turned into the exit status at the end.
int ProbeCommand::run(const QStringList &arguments)
{
    IntakePipeline::Options options;
    ArgumentScanner scanner(arguments);
    while (const std::optional<QString> option = scanner.nextOption()) {
        // Returns 0 with the usage on stdout. Options after help are not checked.
        if (ArgumentScanner::isHelp(*option)) {
            ContractOutput::writeLine(usage().trimmed().toStdString());
            return 0;
        } else if (*option == QStringLiteral("-r") || *option == QStringLiteral("--recursive")) {
            options.walkFolders = true;
        } else if (*option == QStringLiteral("--workers") || *option == QStringLiteral("--time-limit")) {
            const std::optional<QString> value = scanner.takeValue();
            if (!value)
                return usageError(QStringLiteral("%1 needs a value").arg(*option));
            if (*option == QStringLiteral("--workers")) {
                const auto workers = ArgumentScanner::positiveCount(*value);
                if (!workers)
                    return usageError(QStringLiteral("--workers needs a whole number of at least 1"));
                options.workers = *workers;
            } else {
                const auto limit = ArgumentScanner::timeLimit(*value);
                if (!limit)
                    return usageError(QStringLiteral("--time-limit needs a number of seconds above 0"));
                options.timeLimit = *limit;
            }
        } else {
            return usageError(QStringLiteral("unknown option %1").arg(*option));
        }
    }
    // Files come from the scanner only once the options are exhausted, including any after "--".
    const QStringList files = scanner.files();
    if (files.isEmpty())
        return usageError(QStringLiteral("no FILE given"));

    // Made absolute before anything else: "/dir/-x.mkv" can never be read as an
    // option by the sniffer, nor "x:y" as a protocol name.
    QStringList paths;
    // paths stays index-aligned with files, which FolderArguments needs to map each absolute path
    // back to its argument.
    for (const QString &file : files)
        paths.append(FileSystem::absolute(file));

    bool snifferMissing = false;
    bool unreadable = false;
    // Maps each found file back to its folder argument as given, so the "file" value reads the way
    // the user typed it.
    const FolderArguments folders(files, paths);
    // Called with the result of expanding folder arguments. It names each folder it could not read
    // on stderr as it is met and records whether there was any.
    options.onInputs = [&](const FolderWalk::Expansion &inputs) {
        for (const QString &sentence : folders.unreadable(inputs.unreadable))
            std::cerr << "tonvale-cli probe: " << FileName::bytes(sentence).toStdString() << '\n' << std::flush;
        unreadable = !inputs.unreadable.isEmpty();
    };
    // The lambda is called once per file with the result moved in. The flags it sets by reference
    // are read only after run returns.
    IntakePipeline::run(paths, options, nullptr, [&](IntakePipeline::File &&result) {
        // Probing goes on when the sniffer is missing, so every file still gets a line, but the
        // exit status becomes 1.
        if (result.probe.snifferUnavailable())
            snifferMissing = true;
        // JSON text is UTF-8: a name byte that is not shows as U+FFFD.
        const JSON line = JSON::dictionaryLiteral({
            {"file", FileName::forDisplay(folders.shownName(result.input)).toStdString()},
            {"taken", result.intake.taken},
            {"reason", result.intake.taken ? JSON() : JSON(FileName::forDisplay(result.intake.reason).toStdString())},
            {"probe", ProbeJson::probe(result.probe)},
            {"row", result.row ? ProbeJson::row(*result.row, {}) : JSON()},
        });
        // Each result becomes one compact JSON line on stdout. "reason" and "row" are JSON null
        // when the file was taken or has no row.
        ContractOutput::writeLine(JSONWriter::compact(line.content()));
    });
    // Checked before the unreadable flag. Both lead to 1, but only a missing sniffer adds this
    // message.
    if (snifferMissing) {
        std::cerr << "tonvale-cli probe: the sniffer could not be run; no file was really probed\n" << std::flush;
        return 1;
    }
    // 0 only when the sniffer ran and no folder was reported unreadable.
    return unreadable ? 1 : 0;
}

} // namespace tonvale
