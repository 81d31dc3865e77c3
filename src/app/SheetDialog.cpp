// Window-modal sheets.
#include "app/SheetDialog.h"

#include <QCloseEvent>

namespace tonvale {

SheetDialog::SheetDialog(QWidget *window, bool closableByUser) : QDialog(window), closableByUser_(closableByUser)
{
    setWindowModality(Qt::WindowModal);
}

void SheetDialog::begin()
{
    open();
}

void SheetDialog::end()
{
    // done() is called directly, so the program can close even a sheet the user may not close.
    QDialog::done(QDialog::Accepted);
}

void SheetDialog::reject()
{
    // When the sheet is not closable by the user, Escape and the window's close button both leave
    // it open.
    if (closableByUser_)
        QDialog::reject();
}

void SheetDialog::closeEvent(QCloseEvent *event)
{
    if (closableByUser_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace tonvale
