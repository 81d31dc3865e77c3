// The save panel of the Save command: a window-modal file dialog that proposes a
// folder name and asks before an existing item (folder included) is replaced.
#pragma once

#include <QFileDialog>
#include <QPointer>

class QMessageBox;

namespace tonvale {

class SavePanel : public QFileDialog {
    Q_OBJECT
public:
    // The fixed texts, as written; they are shown through tr(), in the interface's language.
    static constexpr const char *proposedName = QT_TR_NOOP("Extracted Audio Files");
    static constexpr const char *nameFieldLabel = QT_TR_NOOP("Create folded named:");
    static constexpr const char *replaceButtonText = QT_TR_NOOP("Replace");

    // A save dialog on `window` with the proposed name in its name field.
    explicit SavePanel(QWidget *window);

    // The chosen path once the panel has been accepted.
    QString chosenPath() const;

    // The replace question while it is up.
    QMessageBox *replaceQuestion() const;

    // A name that does not exist yet is taken at once. An existing one, folder or
    // file, is taken only after the user has agreed to replace it: the widget dialog
    // would otherwise step into an existing folder instead of choosing it.
    void accept() override;

private:
    QPointer<QMessageBox> replaceQuestion_;
};

} // namespace tonvale
