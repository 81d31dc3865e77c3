// Reading the desktop program's arguments.
#include "app/CommandLine.h"

#include "tools/FileName.h"

#include <QDir>
#include <QRegularExpression>

namespace tonvale::CommandLine {

namespace {

// Each check compares the whole argument, so "-hv" or "--helpx" is neither help nor version.
bool isHelp(const QString &argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

bool isVersion(const QString &argument)
{
    return argument == QLatin1String("--version");
}

// "scheme://…": a location rather than a path. A file location is decoded byte for
// byte later, like a drop's; any other is kept as given, and the intake refuses it by
// that name.
bool isLocation(const QString &argument)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(argument).hasMatch();
}

QUrl locationOf(const QString &argument, const QString &workingFolder)
{
    if (isLocation(argument)) {
        // The location's text goes back to bytes and is read as already encoded, so its escapes
        // are kept rather than encoded a second time.
        const QByteArray bytes = FileName::bytes(argument);
        return QUrl::fromEncoded(bytes);
    }
    // A relative path is joined to the working folder and then cleaned: "../b/c.mkv" from
    // "/home/a" gives "/home/a/../b/c.mkv", then "/home/b/c.mkv", before FileName::fileUrl makes
    // its location.
    const QString path = QDir::isAbsolutePath(argument) ? argument : workingFolder + QLatin1Char('/') + argument;
    return QUrl::fromEncoded(FileName::fileUrl(QDir::cleanPath(path)));
}

} // namespace

Launch parse(const QStringList &arguments, const QString &workingFolder)
{
    Launch launch;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // Options are read only until "--"; after it, "--help" or "-x" is taken as a file. A lone
        // "-" is always a file.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && isHelp(argument)) {
            // Help, the version or an unknown option ends the parse at once, and the files
            // gathered before it are dropped: ["a.mkv", "--help"] gives Help with no files.
            return Launch{Action::Help, {}, {}};
        } else if (!optionsEnded && isVersion(argument)) {
            return Launch{Action::Version, {}, {}};
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            return Launch{Action::Refused, {}, QStringLiteral("unknown option %1").arg(FileName::forDisplay(argument))};
        } else {
            launch.files.append(locationOf(argument, workingFolder));
        }
    }
    return launch;
}

// Unknown options are passed over here rather than refused, since Qt's own options are still in
// the list; only "--" stops the search.
Action earlyAction(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (isHelp(argument))
            return Action::Help;
        if (isVersion(argument))
            return Action::Version;
    }
    return Action::Run;
}

QString usage()
{
    return QStringLiteral("Usage: tonvale [OPTION]... [FILE]...\n"
                          "Lists the audio tracks of media files and saves them, each to a file of its own.\n"
                          "\n"
                          "FILE is a path or a file:// location. The files are added to the list as if\n"
                          "dropped on the window; when Tonvale is already running, they are added to its\n"
                          "window instead of opening another one.\n"
                          "\n"
                          "  -h, --help     show this help and exit\n"
                          "      --version  print the version and exit\n"
                          "      --         end of options: every argument after it is a file\n"
                          "\n"
                          "For scripts and batches, use tonvale-cli.\n");
}

} // namespace tonvale::CommandLine
