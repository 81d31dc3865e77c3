// The English sentences of extraction failures.
#include "extract/ExtractionFailure.h"

namespace tonvale {

QString ExtractionFailure::text() const
{
    switch (kind) {
    case Kind::ToolMissing:
        return subject.isEmpty() ? QStringLiteral("The tool was not found.")
                                 : QStringLiteral("The tool %1 was not found.").arg(subject);
    case Kind::ToolFailedToStart:
        return QStringLiteral("%1 could not be started: %2").arg(subject, detail);
    case Kind::ToolTimedOut:
        return QStringLiteral("%1 did not finish within %2 s and was stopped.")
            .arg(subject)
            .arg(double(number) / 1000.0);
    case Kind::Killed:
        return QStringLiteral("The converter was stopped by a signal before it finished.");
    case Kind::ExitStatus:
        return QStringLiteral("The converter exited with status %1.").arg(number);
    case Kind::WritingUnfinished:
        return QStringLiteral("The converter could not finish writing its output.");
    case Kind::OutputNotWritten:
        return QStringLiteral("The converter did not write \"%1\".").arg(subject);
    case Kind::OutputEmpty:
        return QStringLiteral("The converter left \"%1\" empty.").arg(subject);
    case Kind::ConverterNotFound:
        return QStringLiteral("The converter \"%1\" was not found in %2.").arg(subject, detail);
    case Kind::FolderHoldsInput:
        return QStringLiteral("The output folder \"%1\" holds the input \"%2\"; choose another folder.")
            .arg(subject, detail);
    case Kind::NoFolderGiven:
        return QStringLiteral("No output folder was given.");
    case Kind::RootFolder:
        return QStringLiteral("The root folder cannot be the output folder.");
    case Kind::ParentMissing:
        return QStringLiteral("The folder \"%1\" that should hold the output folder does not exist.").arg(subject);
    case Kind::AlreadyExists:
        return QStringLiteral("\"%1\" already exists; nothing was changed.").arg(subject);
    case Kind::CouldNotCreate:
        return QStringLiteral("Could not create the output folder \"%1\".").arg(subject);
    case Kind::CouldNotRemove:
        return QStringLiteral("Could not remove \"%1\".").arg(subject);
    case Kind::CouldNotRemoveFolder:
        return QStringLiteral("Could not remove the folder \"%1\" with everything in it.").arg(subject);
    case Kind::CouldNotSetAside:
        return QStringLiteral("\"%1\" could not be moved aside to be replaced (%2); nothing was changed.")
            .arg(subject, detail);
    case Kind::CouldNotPutBack:
        return QStringLiteral("The replaced \"%1\" could not be put back; it is kept as \"%2\".").arg(subject, detail);
    }
    return {};
}

} // namespace tonvale
