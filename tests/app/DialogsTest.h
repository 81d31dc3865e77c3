// The dialogs around the list: About with the converter found, the save panel's first
// folder and its naming, and the open panel's filters.
#pragma once

#include "support/app/AppTestCase.h"

namespace tonvale {

class DialogsTest : public test::AppTestCase {
    Q_OBJECT

private Q_SLOTS:
    void aboutGivesVersionLicenceAndConverter();
    void aboutSaysWhenTheConverterIsMissing();
    void savePanelStartsInTheLastFolderElseBesideTheFirstFile();
    void savePanelNamesAFolder();
    void openPanelOffersMediaFilesAndAllFiles();
};

} // namespace tonvale
