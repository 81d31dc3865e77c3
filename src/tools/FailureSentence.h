// The one table of failure sentences: why a tool run, a job or a run failed, in English
// and marked for translation under one context. The command line prints them as they
// are; the desktop application translates them from the same table.
#pragma once

#include <QString>

namespace tonvale {

enum class FailureKind {
    // A tool's run (a job's converter, a probe's sniffer).
    ToolMissing,       // subject: the tool's path (empty: not found at all)
    ToolFailedToStart, // subject: the tool's path; detail: the system's reason
    ToolTimedOut,      // subject: the tool's name; number: the limit in ms
    // A job's converter.
    Killed,            // stopped by a signal before it finished
    ExitStatus,        // number: the status
    WritingUnfinished, // it said it could not finish writing an output
    OutputNotWritten,  // subject: the output
    OutputEmpty,       // subject: the output
    MeasuringFailed,   // number: the status of the converter that measured the loudness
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

class FailureSentence {
public:
    FailureSentence() = delete;

    // The context the sentences are filed under in translations/*.ts.
    static constexpr const char *context = "FailureSentence";

    // Turns a sentence's English source text into the text shown.
    using Translate = QString (*)(const char *source);

    // The sentence for `kind` with its names and number filled in. Without `translate`
    // it is the English the command line prints.
    static QString make(FailureKind kind, const QString &subject, const QString &detail, qint64 number,
                        Translate translate = nullptr);
};

} // namespace tonvale
