// What a launch of the desktop program asks for: its usage, its version, or a window
// with the files given (paths, absolute or relative, and file:// locations). The files
// go through the same intake as a drop, in the window of this launch or, when Tonvale
// is already running, in that one's.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tonvale::CommandLine {

enum class Action {
    Run,     // show the window (and take in `files`)
    Help,    // print usage() and end
    Version, // print the version and end
    Refused, // an option Tonvale does not know: say `problem`, print usage() and end
};

struct Launch {
    Action action = Action::Run;
    QList<QUrl> files; // in the order given; exact locations, every byte of a name kept
    QString problem;
};

// `arguments` without the program's name, as FileName::fromBytes reads them; relative
// paths are taken from `workingFolder`. "--" ends the options: what follows is files.
Launch parse(const QStringList &arguments, const QString &workingFolder);

// Only whether help or the version is asked for, before the options Qt takes for
// itself have been removed (which needs the application object, and so a display).
Action earlyAction(const QStringList &arguments);

// The usage text, in English: it is printed before the translations are loaded.
QString usage();

} // namespace tonvale::CommandLine
