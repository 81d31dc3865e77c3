// A window-modal dialog standing in for a sheet on the main window. A sheet is ended by
// the code that began it, so the progress sheet ignores Escape and the close button.
#pragma once

#include <QDialog>

namespace tonvale {

class SheetDialog : public QDialog {
    Q_OBJECT
public:
    explicit SheetDialog(QWidget *window, bool closableByUser);

    // Shows the sheet on its window without blocking.
    void begin();
    // Takes the sheet down.
    void end();

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool closableByUser_;
};

} // namespace tonvale
