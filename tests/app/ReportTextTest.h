// The wording of the intake's and the run's closing alerts, from reports made by hand:
// no window, no file and no converter.
#pragma once

#include <QObject>

namespace tonvale {

class ReportTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runReport_data();
    void runReport();
    void retryIsOfferedOnlyForFilesThatFailed_data();
    void retryIsOfferedOnlyForFilesThatFailed();
    void runReportCountsAndNamesTheFilesLeftOut_data();
    void runReportCountsAndNamesTheFilesLeftOut();
    void intakeReport_data();
    void intakeReport();
    void intakeDetailsGiveEachRefusedFileItsReason();
    void refusedName_data();
    void refusedName();
};

} // namespace tonvale
