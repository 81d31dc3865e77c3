// Remembers the main window's size and place and the file list's column widths
// between runs, in Settings.
#pragma once

#include <QObject>
#include <QString>

class QHeaderView;
class QWidget;

namespace tonvale {

class WindowMemory : public QObject {
    Q_OBJECT
public:
    // Restores what the last run saved (nothing remembered: the window and the
    // columns keep the sizes they were given) and saves again when `window` closes.
    WindowMemory(QWidget *window, QHeaderView *columns, QObject *parent = nullptr);

    void save() const;
    void restore();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    QHeaderView *columns_;
};

} // namespace tonvale
