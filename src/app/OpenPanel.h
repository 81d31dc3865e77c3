// The open panel of the Add command: a window-modal dialog for existing files and,
// while the Preferences take the files inside folders, folders (Open takes a chosen
// folder instead of going into it; a double click still goes in).
//
// Qt lists names through its own UTF-8 decoding, so a file whose name holds other
// bytes (Latin-1 names from old archives and shares) is shown with U+FFFD and can no
// longer be opened under that name. Qt's dialog would then say "File not found"; this
// one lets such a choice through, so that the intake refuses it with the real reason.
#pragma once

#include <QFileDialog>

namespace tonvale {

class OpenPanel : public QFileDialog {
    Q_OBJECT
public:
    // Its filters: "Media files" (the types of the desktop entry), then "All files".
    explicit OpenPanel(QWidget *window, bool takesFolders = false);

    // The file name patterns of the media types Tonvale opens, sorted, each once.
    static QStringList mediaPatterns();

    // True when `path` names a file only as Qt shows it: the folder holds a file whose
    // name is not valid UTF-8 and reads as the last part of `path`.
    static bool nameLostInDecoding(const QString &path);

public Q_SLOTS:
    void accept() override;

private:
    bool takesFolders_;
};

} // namespace tonvale
