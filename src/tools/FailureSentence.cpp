// The failure sentences, one row per kind: the English source text and which of the
// failure's names and number fill its placeholders.
#include "tools/FailureSentence.h"

#include <QCoreApplication>

#include <iterator>

namespace tonvale {

namespace {

// Says which of make()'s subject, detail and number fill a sentence's placeholders, and how.
enum class Fill {
    Nothing,
    Subject,
    SubjectAndDetail,
    Number,
    SubjectAndSeconds, // the number is milliseconds, said in seconds
};

// source is the untranslated English literal; QT_TRANSLATE_NOOP only marks it for extraction and
// yields the literal itself.
struct Row {
    FailureKind kind;
    const char *source;
    Fill fill;
};

// Every sentence a user reads about a failure; the app's translations are made from these.
constexpr Row rows[] = {
    {FailureKind::ToolMissing, QT_TRANSLATE_NOOP("FailureSentence", "The tool %1 was not found."), Fill::Subject},
    {FailureKind::ToolFailedToStart, QT_TRANSLATE_NOOP("FailureSentence", "%1 could not be started: %2"),
     Fill::SubjectAndDetail},
    {FailureKind::ToolTimedOut, QT_TRANSLATE_NOOP("FailureSentence", "%1 did not finish within %2 s and was stopped."),
     Fill::SubjectAndSeconds},
    {FailureKind::Killed,
     QT_TRANSLATE_NOOP("FailureSentence", "The converter was stopped by a signal before it finished."), Fill::Nothing},
    {FailureKind::ExitStatus, QT_TRANSLATE_NOOP("FailureSentence", "The converter exited with status %1."),
     Fill::Number},
    {FailureKind::WritingUnfinished,
     QT_TRANSLATE_NOOP("FailureSentence", "The converter could not finish writing its output."), Fill::Nothing},
    {FailureKind::OutputNotWritten, QT_TRANSLATE_NOOP("FailureSentence", "The converter did not write \"%1\"."),
     Fill::Subject},
    {FailureKind::OutputEmpty, QT_TRANSLATE_NOOP("FailureSentence", "The converter left \"%1\" empty."), Fill::Subject},
    {FailureKind::MeasuringFailed,
     QT_TRANSLATE_NOOP("FailureSentence", "The loudness could not be measured: the converter exited with status %1."),
     Fill::Number},
    {FailureKind::ConverterNotFound, QT_TRANSLATE_NOOP("FailureSentence", "The converter \"%1\" was not found in %2."),
     Fill::SubjectAndDetail},
    {FailureKind::FolderHoldsInput,
     QT_TRANSLATE_NOOP("FailureSentence", "The output folder \"%1\" holds the input \"%2\"; choose another folder."),
     Fill::SubjectAndDetail},
    {FailureKind::NoFolderGiven, QT_TRANSLATE_NOOP("FailureSentence", "No output folder was given."), Fill::Nothing},
    {FailureKind::RootFolder, QT_TRANSLATE_NOOP("FailureSentence", "The root folder cannot be the output folder."),
     Fill::Nothing},
    {FailureKind::ParentMissing,
     QT_TRANSLATE_NOOP("FailureSentence", "The folder \"%1\" that should hold the output folder does not exist."),
     Fill::Subject},
    {FailureKind::AlreadyExists, QT_TRANSLATE_NOOP("FailureSentence", "\"%1\" already exists; nothing was changed."),
     Fill::Subject},
    {FailureKind::CouldNotCreate, QT_TRANSLATE_NOOP("FailureSentence", "Could not create the output folder \"%1\"."),
     Fill::Subject},
    {FailureKind::CouldNotRemove, QT_TRANSLATE_NOOP("FailureSentence", "Could not remove \"%1\"."), Fill::Subject},
    {FailureKind::CouldNotRemoveFolder,
     QT_TRANSLATE_NOOP("FailureSentence", "Could not remove the folder \"%1\" with everything in it."), Fill::Subject},
    {FailureKind::CouldNotSetAside,
     QT_TRANSLATE_NOOP("FailureSentence", "\"%1\" could not be moved aside to be replaced (%2); nothing was changed."),
     Fill::SubjectAndDetail},
    {FailureKind::CouldNotPutBack,
     QT_TRANSLATE_NOOP("FailureSentence", "The replaced \"%1\" could not be put back; it is kept as \"%2\"."),
     Fill::SubjectAndDetail},
};

// A tool not found at any path has no name to give.
constexpr const char *toolNotFoundAnywhere = QT_TRANSLATE_NOOP("FailureSentence", "The tool was not found.");

// The rows follow the kinds' order, one each, so a kind is its row's index.
constexpr bool everyKindInOrder()
{
    // Each row must sit at the index equal to its kind's value, because make() looks rows up by
    // that value.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].kind != FailureKind(i))
            return false;
    }
    // Together with the loop, this means every kind from 0 to CouldNotPutBack has exactly one row,
    // so a kind added without a row fails to compile.
    return std::size(rows) == std::size_t(FailureKind::CouldNotPutBack) + 1;
}
// Checked at compile time, so a misordered table never builds.
static_assert(everyKindInOrder(), "one row per failure kind, in the kinds' order");

} // namespace

QString FailureSentence::make(FailureKind kind, const QString &subject, const QString &detail, qint64 number,
                              Translate translate)
{
    // Without translate, the source is used as it is; the table's sources are plain ASCII, so
    // Latin-1 reads them exactly.
    const auto say = [translate](const char *source) {
        return translate ? translate(source) : QString::fromLatin1(source);
    };
    // Checked before the table lookup, because an empty path would leave "The tool  was not
    // found." with a blank gap.
    if (kind == FailureKind::ToolMissing && subject.isEmpty())
        return say(toolNotFoundAnywhere);
    // The static_assert above guarantees that a kind's value is its row's index.
    const Row &row = rows[std::size_t(kind)];
    const QString sentence = say(row.source);
    switch (row.fill) {
    case Fill::Nothing:
        return sentence;
    case Fill::Subject:
        return sentence.arg(subject);
    case Fill::SubjectAndDetail:
        // The two-argument arg fills %1 and %2 in one pass, so a subject that itself contains "%2"
        // is not filled again by the detail.
        return sentence.arg(subject, detail);
    case Fill::Number:
        // Written in decimal, e.g. an exit status of 1 gives "The converter exited with status 1."
        return sentence.arg(number);
    case Fill::SubjectAndSeconds:
        // The limit arrives in milliseconds; for example, 1500 becomes 1.5 and the sentence reads
        // "within 1.5 s", while 30000 gives "within 30 s".
        return sentence.arg(subject).arg(double(number) / 1000.0);
    }
    // Reached only if fill holds a value outside the enumerators, and then the sentence is empty.
    return {};
}

} // namespace tonvale
