// The desktop application with the Preferences taking the files inside folders: the
// two settings in the dialog, a dropped or opened tree taken in walk order with the
// files without audio counted in the alert, and Save with and without the tree.
#pragma once

#include "support/app/AppTestCase.h"

#include <QStringList>

namespace tonvale {

class FolderIntakeTest : public test::AppTestCase {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void preferencesOfferBothSettingsInReadingOrder();
    void droppedFolderAddsItsMediaInWalkOrderAndCountsTheRest();
    void openPanelTakesAChosenFolder();
    void saveKeepsTheTreeOnlyWhenAsked();

private:
    // Makes Show/ in the scratch folder; returns its path.
    QString makeShow() const;
    QStringList rowNames() const;
    QStringList rowFolders() const;
    QString locked_;
};

} // namespace tonvale
