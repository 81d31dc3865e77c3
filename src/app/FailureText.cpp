// One translatable sentence per kind of extraction failure.
#include "app/FailureText.h"

#include "tools/FileName.h"

namespace tonvale {

QString FailureText::of(const ExtractionFailure &failure)
{
    using Kind = ExtractionFailure::Kind;
    const QString subject = FileName::forDisplay(failure.subject);
    const QString detail = FileName::forDisplay(failure.detail);
    switch (failure.kind) {
    case Kind::ToolMissing:
        return subject.isEmpty() ? tr("The tool was not found.") : tr("The tool %1 was not found.").arg(subject);
    case Kind::ToolFailedToStart:
        return tr("%1 could not be started: %2").arg(subject, detail);
    case Kind::ToolTimedOut:
        return tr("%1 did not finish within %2 s and was stopped.").arg(subject).arg(double(failure.number) / 1000.0);
    case Kind::Killed:
        return tr("The converter was stopped by a signal before it finished.");
    case Kind::ExitStatus:
        return tr("The converter exited with status %1.").arg(failure.number);
    case Kind::WritingUnfinished:
        return tr("The converter could not finish writing its output.");
    case Kind::OutputNotWritten:
        return tr("The converter did not write \"%1\".").arg(subject);
    case Kind::OutputEmpty:
        return tr("The converter left \"%1\" empty.").arg(subject);
    case Kind::ConverterNotFound:
        return tr("The converter \"%1\" was not found in %2.").arg(subject, detail);
    case Kind::FolderHoldsInput:
        return tr("The output folder \"%1\" holds the input \"%2\"; choose another folder.").arg(subject, detail);
    case Kind::NoFolderGiven:
        return tr("No output folder was given.");
    case Kind::RootFolder:
        return tr("The root folder cannot be the output folder.");
    case Kind::ParentMissing:
        return tr("The folder \"%1\" that should hold the output folder does not exist.").arg(subject);
    case Kind::AlreadyExists:
        return tr("\"%1\" already exists; nothing was changed.").arg(subject);
    case Kind::CouldNotCreate:
        return tr("Could not create the output folder \"%1\".").arg(subject);
    case Kind::CouldNotRemove:
        return tr("Could not remove \"%1\".").arg(subject);
    case Kind::CouldNotRemoveFolder:
        return tr("Could not remove the folder \"%1\" with everything in it.").arg(subject);
    case Kind::CouldNotSetAside:
        return tr("\"%1\" could not be moved aside to be replaced (%2); nothing was changed.").arg(subject, detail);
    case Kind::CouldNotPutBack:
        return tr("The replaced \"%1\" could not be put back; it is kept as \"%2\".").arg(subject, detail);
    }
    return {};
}

} // namespace tonvale
