// `tonvale-cli extract -o FOLDER [--mp3] [--replace] [--dry-run] FILE...`: every audio
// track of each FILE into a file of its own in a new FOLDER, with progress on stderr.
#pragma once

#include <QString>
#include <QStringList>

namespace tonvale {

class ExtractCommand {
public:
    // Exit codes: 0 nothing refused and every converter wrote all it was given (files
    // without audio found with -r do not count); 1 a file refused, a folder that
    // could not be read, a job failed or the run could not start; 2 usage error
    // (FOLDER exists without --replace, its parent is missing); 130 interrupted
    // by SIGINT or SIGTERM (the converter is stopped and FOLDER removed).
    static int run(const QStringList &arguments);

    // The verb's usage, for the general help and for its own --help.
    static QString usage();
};

} // namespace tonvale
