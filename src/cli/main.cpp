// tonvale-cli: the command-line front end. Picks the verb and hands the rest of the
// arguments to its command; each command owns its options, output and exit code.
#include "cli/ContractOutput.h"
#include "cli/ExtractCommand.h"
#include "cli/ProbeCommand.h"
#include "tonvale/Version.h"
#include "tools/FileName.h"

#include <QCoreApplication>

#include <iostream>

namespace {

struct Verb {
    const char *name;
    int (*run)(const QStringList &arguments);
};

// One entry per verb; a new verb is one line here and its own Command class.
constexpr Verb verbs[] = {
    {"probe", &tonvale::ProbeCommand::run},
    {"extract", &tonvale::ExtractCommand::run},
};

QString generalHelp()
{
    return QStringLiteral("tonvale-cli: pull the audio tracks out of video and other media files.\n"
                          "\n"
                          "Usage: tonvale-cli VERB [OPTIONS] FILE...\n"
                          "       tonvale-cli --help | --version\n"
                          "\n"
                          "Verbs:\n"
                          "  probe    describe each FILE (streams, tracks, metadata, whether it would be\n"
                          "           taken and why not) as one line of JSON per FILE\n"
                          "  extract  write every audio track of each FILE to a file of its own in a new\n"
                          "           output folder, copied as is or in another format (MP3, FLAC...)\n"
                          "\n"
                          "Run tonvale-cli VERB --help for the options of a verb.\n"
                          "Standard output carries only the lines a verb promises; messages and\n"
                          "diagnostics go to standard error.\n"
                          "\n")
        + tonvale::ProbeCommand::usage() + QStringLiteral("\n") + tonvale::ExtractCommand::usage();
}

} // namespace

int main(int argc, char **argv)
{
    // Core diagnostics are written to std::cout; here they must not mix with the
    // JSON lines scripts read from standard output.
    std::cout.rdbuf(std::cerr.rdbuf());

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tonvale-cli"));

    // Straight from argv: Qt's own list decodes names that are not valid UTF-8 into
    // U+FFFD, and such a name would no longer lead to its file.
    QStringList arguments = tonvale::FileName::fromBytes(argc, argv).mid(1);
    if (arguments.isEmpty()) {
        std::cerr << generalHelp().toStdString() << std::flush;
        return 2;
    }
    const QString verb = arguments.takeFirst();
    if (verb == QStringLiteral("--help") || verb == QStringLiteral("-h") || verb == QStringLiteral("help")) {
        tonvale::ContractOutput::writeLine(generalHelp().trimmed().toStdString());
        return 0;
    }
    if (verb == QStringLiteral("--version")) {
        tonvale::ContractOutput::writeLine(std::string("tonvale-cli ") + tonvale::version);
        return 0;
    }
    for (const Verb &entry : verbs) {
        if (verb == QLatin1String(entry.name))
            return entry.run(arguments);
    }
    std::cerr << "tonvale-cli: unknown verb " << tonvale::FileName::bytes(verb).toStdString() << "\n\n"
              << generalHelp().toStdString() << std::flush;
    return 2;
}
