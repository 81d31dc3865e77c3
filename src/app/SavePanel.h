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

    // A save dialog on `window` with the proposed name in its name field, showing
    // `startFolder` when it is given. It names a folder, so it shows no file types, and
    // its button says Save whatever is typed.
    explicit SavePanel(QWidget *window, const QString &startFolder = {});

    // Where the panel starts: the folder it last chose in, while it exists, else the
    // folder of `firstListedFile`, else nothing (the dialog's own choice).
    static QString startFolder(const QString &firstListedFile);
    // Remembers the folder `chosenPath` lies in for the next panel.
    static void rememberFolderOf(const QString &chosenPath);

    // The chosen path once the panel has been accepted.
    QString chosenPath() const;

    // The replace question while it is up.
    QMessageBox *replaceQuestion() const;

    // A name that does not exist yet is taken at once. An existing one, folder or
    // file, is taken only after the user has agreed to replace it: the widget dialog
    // would otherwise step into an existing folder instead of choosing it.
    void accept() override;

private:
    void keepAcceptText();

    QPointer<QMessageBox> replaceQuestion_;
};

} // namespace tonvale
