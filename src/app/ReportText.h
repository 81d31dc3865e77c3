// What the alerts that close an intake or a run say, in the interface's language: the
// wording only, made from the report and a few facts the caller looked up, so that it
// needs no window and no file to be checked.
#pragma once

#include "extract/ExtractionReport.h"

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

    // The alert that closes an intake in which files were refused, naming them as
    // given (see refusedName); nothing when every file was taken.
    static std::optional<ReportText> ofIntake(const QStringList &refusedNames);
    // The name a refused file goes by in that alert; when its name is why it could not
    // be opened (it was lost in decoding, see OpenPanel), the name says so.
    static QString refusedName(const QString &path, bool nameLostInDecoding);

    // The alert that closes a run. Success: the folder, with "Show in Finder". Some jobs
    // failed: the count of written files and each failed input with the converter's
    // last complaint, then that their tracks were not written (naming any incomplete
    // file that could not be removed), the details per input, and "Show in Finder". A
    // run that could not start: a warning with the reason. Cancelled: nothing (the
    // runner removed the folder), unless `folderLeftBehind` and the runner names the
    // folder among its failures.
    // `lossyToLossy`: the run's tracks encoded from one lossy codec to another, which
    // a run that wrote files says before the rest (0: nothing is said).
    static std::optional<ReportText> ofRun(const ExtractionReport &report, bool folderLeftBehind, int lossyToLossy = 0);
    // That sentence.
    static QString lossyToLossyText(int tracks);
    // Below the failed files: nothing of them is in the folder, or which incomplete
    // files could not be removed from it.
    static QString notWrittenText(const QStringList &leftBehind);
    // The text of the button that shows the folder's contents.
    static QString showInFinderText();
};

} // namespace tonvale
