// The failure sentences' English is what the command line prints and what the
// translations are keyed by: every kind's exact text, and a translation applied to the
// source text before the names are filled in.
#include "tools/FailureSentence.h"

#include <gtest/gtest.h>

using namespace tonvale;

// Every row uses the same subject "/out/a", detail "b" and number 2500, so each row shows where a
// kind puts these values. The number 2500 reads as 2.5 s for a timeout and as a plain status for
// an exit.
TEST(FailureSentence, EveryKindSaysItsEnglishSentence)
{
    using Kind = FailureKind;
    const QString a = QStringLiteral("/out/a");
    const QString b = QStringLiteral("b");
    struct Case {
        Kind kind;
        QString subject;
        const char *expected;
    };
    // ToolMissing appears twice: with an empty subject the sentence leaves the name out instead of
    // leaving a gap. Some kinds, such as Killed, NoFolderGiven and RootFolder, use none of the
    // three values. MeasuringFailed ends with the exit-status sentence, lowercased after a colon.
    const Case cases[] = {
        {Kind::ToolMissing, a, "The tool /out/a was not found."},
        {Kind::ToolMissing, {}, "The tool was not found."},
        {Kind::ToolFailedToStart, a, "/out/a could not be started: b"},
        {Kind::ToolTimedOut, a, "/out/a did not finish within 2.5 s and was stopped."},
        {Kind::Killed, a, "The converter was stopped by a signal before it finished."},
        {Kind::ExitStatus, a, "The converter exited with status 2500."},
        {Kind::WritingUnfinished, a, "The converter could not finish writing its output."},
        {Kind::OutputNotWritten, a, "The converter did not write \"/out/a\"."},
        {Kind::OutputEmpty, a, "The converter left \"/out/a\" empty."},
        {Kind::MeasuringFailed, a, "The loudness could not be measured: the converter exited with status 2500."},
        {Kind::ConverterNotFound, a, "The converter \"/out/a\" was not found in b."},
        {Kind::FolderHoldsInput, a, "The output folder \"/out/a\" holds the input \"b\"; choose another folder."},
        {Kind::NoFolderGiven, a, "No output folder was given."},
        {Kind::RootFolder, a, "The root folder cannot be the output folder."},
        {Kind::ParentMissing, a, "The folder \"/out/a\" that should hold the output folder does not exist."},
        {Kind::AlreadyExists, a, "\"/out/a\" already exists; nothing was changed."},
        {Kind::CouldNotCreate, a, "Could not create the output folder \"/out/a\"."},
        {Kind::CouldNotRemove, a, "Could not remove \"/out/a\"."},
        {Kind::CouldNotRemoveFolder, a, "Could not remove the folder \"/out/a\" with everything in it."},
        {Kind::CouldNotSetAside, a, "\"/out/a\" could not be moved aside to be replaced (b); nothing was changed."},
        {Kind::CouldNotPutBack, a, "The replaced \"/out/a\" could not be put back; it is kept as \"b\"."},
    };
    for (const Case &c : cases) {
        // The expected text names the failing row in the output.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FailureSentence::make(c.kind, c.subject, b, 2500), QString::fromLatin1(c.expected));
    }
}

TEST(FailureSentence, TranslationTakesTheSourceTextAndKeepsTheNames)
{
    const auto shout = [](const char *source) { return QString::fromLatin1(source).toUpper(); };
    // The name /out/x comes back lower case while the rest is upper case. This proves the
    // translation saw the sentence before the name was filled in. The empty detail and the 0 go
    // unused by AlreadyExists.
    EXPECT_EQ(FailureSentence::make(FailureKind::AlreadyExists, QStringLiteral("/out/x"), {}, 0, shout),
              QStringLiteral("\"/out/x\" ALREADY EXISTS; NOTHING WAS CHANGED."));
}
