// Why a job failed, or why a run could not start, as a type with the names it concerns.
// The sentence is made from it where it is shown: the command line says it in English
// (text()), the desktop application in the interface's language.
#pragma once

#include <QString>

namespace tonvale {

struct ExtractionFailure {
    enum class Kind {
        // A job's converter.
        ToolMissing,       // subject: the converter's path (empty: not found at all)
        ToolFailedToStart, // subject: the converter's path; detail: the system's reason
        ToolTimedOut,      // subject: the converter's name; number: the limit in ms
        Killed,            // stopped by a signal before it finished
        ExitStatus,        // number: the status
        WritingUnfinished, // it said it could not finish writing an output
        OutputNotWritten,  // subject: the output
        OutputEmpty,       // subject: the output
        // The run's setup and its folder.
        ConverterNotFound, // subject: the converter's name; detail: the folders searched
        FolderHoldsInput,  // subject: the folder; detail: the input
        NoFolderGiven,
        RootFolder,
        ParentMissing,        // subject: the folder that should hold the output folder
        AlreadyExists,        // subject: the output folder
        CouldNotCreate,       // subject: the output folder
        CouldNotRemove,       // subject: a file or link
        CouldNotRemoveFolder, // subject: a folder
        CouldNotSetAside,     // subject: the folder to replace; detail: the system's reason
        CouldNotPutBack,      // subject: the replaced folder's place; detail: where it is now
    };

    Kind kind = Kind::ExitStatus;
    QString subject{};
    QString detail{};
    qint64 number = 0;

    // The sentence in English, as the command line prints it.
    QString text() const;

    bool operator==(const ExtractionFailure &) const = default;
};

} // namespace tonvale
