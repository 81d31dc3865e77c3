// What the alerts that close an intake or a run say, in the interface's language: the
// wording only, made from the report and a few facts the caller looked up, so that it
// needs no window and no file to be checked.
#pragma once

#include "extract/ExtractionReport.h"
#include "probe/Intake.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

namespace tonvale {

struct ReportText {
    Q_DECLARE_TR_FUNCTIONS(ReportText)

public:
    static inline const QString supportAddress = QStringLiteral("support@tonvale.org");

    enum class Icon { none, information, warning };

    QString message;
    QString informativeText;
    QString detailedText{}; // empty: the alert has no details
    Icon icon = Icon::none;
    bool offersShowInFinder = false; // a second button that shows the folder's contents
    bool offersRetry = false;        // a button that runs the files that failed again

    // What an intake of folders adds to its alert (names as the user knows them:
    // "Show", "Show/Season 1").
    struct FolderNotes {
        int withoutAudio = 0;              // files found inside the folders that hold no audio
        QStringList foldersWithoutAudio{}; // the folders given they were found in
        QStringList unreadableFolders{};   // folders that could not be read
    };

    // The alert that closes an intake in which files were refused, naming them as
    // given (see refusedName), or in whose folders something was skipped: one line
    // for the folders that could not be read, one counting the files without audio.
    // Nothing when there is nothing to say. With `refusedReasons` (one per refused
    // name, see refusalReason) the details give each refused file with its reason.
    static std::optional<ReportText> ofIntake(const QStringList &refusedNames, const FolderNotes &folders,
                                              const QStringList &refusedReasons = {});
    static std::optional<ReportText> ofIntake(const QStringList &refusedNames);
    // The name a refused file goes by in that alert; when its name is why it could not
    // be opened (it was lost in decoding, see OpenPanel), the name says so.
    static QString refusedName(const QString &path, bool nameLostInDecoding);
    // Why the intake refused a file, in the interface's language; `suffix` is the
    // file's extension and `detail` what the sniffer or its run said, where they count.
    static QString refusalReason(Intake::Refusal why, const QString &suffix, const QString &detail);

    // What the front end knows of a run beyond its report: how many files it gave the
    // runner jobs for, and the listed files it left out because none of their tracks
    // was chosen (their paths, in list order).
    struct RunNotes {
        int files = 0;
        QStringList unchosen{};
        // The run's tracks encoded from one lossy codec to another, which a run that
        // wrote files says before the rest (0: nothing is said).
        int lossyToLossy = 0;
    };

    // The alert that closes a run. Success: the folder, how many tracks of how many
    // files were written (and loudnessText), with "Show in Finder". Some jobs failed: the count of written
    // files and each failed input with the converter's last complaint, then that their
    // tracks were not written (naming any incomplete file that could not be removed),
    // the details per input, and "Show in Finder". Both name the files left out. A run
    // that could not start: a warning with the reason. Cancelled: "Cancelled: nothing was
    // kept" (the runner removed the folder, and put back a folder it replaced), or a
    // warning when the folder could not be removed and `folderLeftBehind`, or the old
    // folder could not be put back.
    static std::optional<ReportText> ofRun(const ExtractionReport &report, bool folderLeftBehind,
                                           const RunNotes &notes);
    static std::optional<ReportText> ofRun(const ExtractionReport &report, bool folderLeftBehind);
    // What became of the folder a replacing run found in its place: moved to the Trash,
    // deleted, kept because nothing was written, or kept under its hidden name.
    static QString replacedText(const ExtractionReport::Replaced &replaced);
    // The question asked when that folder cannot go to the Trash, and its button.
    static ReportText deleteReplacedQuestion(const ExtractionReport &report);
    static QString deleteText();
    // The sentence about tracks encoded from one lossy codec to another.
    static QString lossyToLossyText(int tracks);
    // The tracks loudness normalisation did not bring to the target: those held back
    // by their peaks, each with the level it reached, then those too quiet to
    // measure; empty when there are none.
    static QString loudnessText(const QList<ExtractionReport::LoudnessNote> &notes, const QString &outputFolder);
    // Below the failed files: nothing of them is in the folder, or which incomplete
    // files could not be removed from it.
    static QString notWrittenText(const QStringList &leftBehind);
    // The text of the button that shows the folder's contents.
    static QString showInFinderText();
    // The text of the button that runs the failed files again.
    static QString retryText();

    // The desktop notification at the end of a run: "12 files saved in Extracted Audio
    // Files", or "12 files saved in Extracted Audio Files, 2 failed" (files written,
    // and input files that failed), and the text of its action, which shows the folder.
    static QString notificationText(const ExtractionReport &report);
    static QString showFolderText();
    // The failed jobs of the report (not a failure about the folder itself).
    static int failedFiles(const ExtractionReport &report);
};

} // namespace tonvale
