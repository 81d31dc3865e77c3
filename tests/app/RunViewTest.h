// A run as the window shows it, with real probes and the converter behind small shell
// wrappers: each row's status, the sheet's line, running the failed files again, the
// one notification of a run and the launcher's progress, on a bus of the test's own.
#pragma once

#include "FakeFileManager.h"
#include "FakeNotifications.h"
#include "PrivateBus.h"
#include "support/app/AppTestCase.h"

#include <memory>

namespace tonvale {

class RunViewTest : public test::AppTestCase {
    Q_OBJECT
private Q_SLOTS:
    // The shared start and end, and a file manager and notification service on a bus
    // of the test's own.
    void init();
    void cleanup();

    void statusesFollowEachJobUntilTheNextSaveOrRowsChange();
    void cancelLeavesNoRowDone();
    void retryRunsOnlyTheFailedJobsIntoTheSameFolder();
    void oneNotificationPerRunOnlyWhileTheUserIsElsewhere();
    void launcherProgressReachesTheEndThenHides();
    void sheetLineCountsFilesAndTellsTheTimeLeftOnceKnown();

private:
    QString save(const QString &name);

    std::unique_ptr<test::PrivateBus> bus_;
    std::unique_ptr<test::FakeFileManager> fileManager_;
    std::unique_ptr<test::FakeNotifications> notifications_;
};

} // namespace tonvale
