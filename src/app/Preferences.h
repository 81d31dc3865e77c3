// The run settings the Preferences dialog keeps (in Settings), read when Save starts
// a run or files are added; and the dialog itself.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;

namespace tonvale {

struct Preferences {
    int jobsAtOnce = 0; // converters at once; 0 for automatic
    bool singlePass = false;
    bool takeFilesInsideFolders = false; // a folder added stands for the media files inside it
    bool keepFolderTree = false;         // outputs of files found in folders keep their folders

    static Preferences read();
    void write() const;
};

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // Offers "Automatic" and 1 to 2 × cores converters at once, single pass, and
    // taking the files inside folders with or without their tree; shows the stored
    // choice and stores the new one when accepted. Keeping the tree is offered only
    // while folders are taken.
    PreferencesDialog(int cores, QWidget *parent = nullptr);

    QComboBox *jobsAtOnceBox() const { return jobsAtOnce_; }
    QCheckBox *singlePassBox() const { return singlePass_; }
    QCheckBox *takeFoldersBox() const { return takeFolders_; }
    QCheckBox *keepTreeBox() const { return keepTree_; }

    // What the controls say now.
    Preferences chosen() const;

private:
    QComboBox *jobsAtOnce_;
    QCheckBox *singlePass_;
    QCheckBox *takeFolders_;
    QCheckBox *keepTree_;
};

} // namespace tonvale
