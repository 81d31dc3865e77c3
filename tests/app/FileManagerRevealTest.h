// "Show in Finder" against a fake file manager on a private bus: the call made, the
// addresses it carries, and the fallback to opening the folder.
#pragma once

#include <QObject>

namespace tonvale {

class FileManagerRevealTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void revealsThroughTheFileManagerOrOpensTheFolder_data();
    void revealsThroughTheFileManagerOrOpensTheFolder();
};

} // namespace tonvale
