// The save panel and its replace question.
#include "app/SavePanel.h"

#include "app/Settings.h"
#include "tools/FileSystem.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace tonvale {

SavePanel::SavePanel(QWidget *window, const QString &startFolder) : QFileDialog(window)
{
    // The widget dialog on every desktop: the name field's label can be set only there.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowModality(Qt::WindowModal);
    setLabelText(QFileDialog::FileName, tr(nameFieldLabel));
    setLabelText(QFileDialog::Accept, tr("&Save"));
    if (!startFolder.isEmpty())
        setDirectory(startFolder);
    selectFile(tr(proposedName));
    // A folder is named here, not a file of some type.
    for (const char *name : {"fileTypeLabel", "fileTypeCombo"}) {
        if (auto *row = findChild<QWidget *>(QString::fromLatin1(name)))
            row->hide();
    }
    // The widget dialog turns its button into "Open" when the name typed is a folder
    // that exists; here that name is replaced (after asking), so the button keeps
    // saying so. Connected after the dialog's own handlers, so this comes last.
    if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &SavePanel::keepAcceptText);
    connect(this, &QFileDialog::currentChanged, this, &SavePanel::keepAcceptText);
    connect(this, &QFileDialog::directoryEntered, this, &SavePanel::keepAcceptText);
    keepAcceptText();
}

void SavePanel::keepAcceptText()
{
    if (auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))) {
        for (const auto which : {QDialogButtonBox::Save, QDialogButtonBox::Open}) {
            if (QPushButton *accept = buttons->button(which))
                accept->setText(labelText(QFileDialog::Accept));
        }
    }
}

QString SavePanel::startFolder(const QString &firstListedFile)
{
    const QString last = Settings::lastSaveFolder.read();
    if (!last.isEmpty() && FileSystem::isDirectory(last))
        return last;
    if (!firstListedFile.isEmpty())
        return FileSystem::parentOf(firstListedFile);
    return {};
}

void SavePanel::rememberFolderOf(const QString &chosenPath)
{
    if (!chosenPath.isEmpty())
        Settings::lastSaveFolder.write(FileSystem::parentOf(QDir::cleanPath(chosenPath)));
}

QString SavePanel::chosenPath() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QMessageBox *SavePanel::replaceQuestion() const
{
    return replaceQuestion_;
}

void SavePanel::accept()
{
    if (replaceQuestion_)
        return;
    const QString path = chosenPath();
    const QFileInfo target(path);
    if (path.isEmpty() || !(target.exists() || target.isSymLink())) {
        QFileDialog::accept();
        return;
    }

    auto *question = new QMessageBox(
        QMessageBox::Warning, windowTitle(),
        tr("\u201c%1\u201d already exists. Do you want to replace it?").arg(target.fileName()), QMessageBox::NoButton,
        this);
    question->setInformativeText(target.isDir() && !target.isSymLink()
                                     ? tr("The folder and everything in it will be removed.")
                                     : tr("It will be removed."));
    QPushButton *replace = question->addButton(tr(replaceButtonText), QMessageBox::DestructiveRole);
    question->addButton(QMessageBox::Cancel);
    question->setDefaultButton(QMessageBox::Cancel);
    question->setWindowModality(Qt::WindowModal);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::finished, this, [this, question, replace] {
        if (question->clickedButton() == replace)
            QDialog::accept();
    });
    replaceQuestion_ = question;
    question->open();
}

} // namespace tonvale
