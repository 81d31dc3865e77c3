// The run settings the Preferences dialog keeps (in Settings), read when Save starts
// a run; and the dialog itself.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;

namespace tonvale {

struct Preferences {
    int jobsAtOnce = 0; // converters at once; 0 for automatic
    bool singlePass = false;

    static Preferences read();
    void write() const;
};

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // Offers "Automatic" and 1 to 2 × cores converters at once, and single pass;
    // shows the stored choice and stores the new one when accepted.
    PreferencesDialog(int cores, QWidget *parent = nullptr);

    QComboBox *jobsAtOnceBox() const { return jobsAtOnce_; }
    QCheckBox *singlePassBox() const { return singlePass_; }

    // What the controls say now.
    Preferences chosen() const;

private:
    QComboBox *jobsAtOnce_;
    QCheckBox *singlePass_;
};

} // namespace tonvale
