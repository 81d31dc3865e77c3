// The save panel and its replace question.
#include "app/SavePanel.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace tonvale {

SavePanel::SavePanel(QWidget *window) : QFileDialog(window)
{
    // The widget dialog on every desktop: the name field's label can be set only there.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowModality(Qt::WindowModal);
    setLabelText(QFileDialog::FileName, tr(nameFieldLabel));
    selectFile(tr(proposedName));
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
