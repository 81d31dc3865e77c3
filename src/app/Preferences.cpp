// Run settings, and a small form to change them.
#include "app/Preferences.h"

#include "app/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace tonvale {

Preferences Preferences::read()
{
    return {Settings::jobsAtOnce.read(), Settings::singlePass.read()};
}

void Preferences::write() const
{
    Settings::jobsAtOnce.write(jobsAtOnce);
    Settings::singlePass.write(singlePass);
}

PreferencesDialog::PreferencesDialog(int cores, QWidget *parent)
    : QDialog(parent),
      jobsAtOnce_(new QComboBox(this)),
      singlePass_(new QCheckBox(tr("Read each file once (faster)"), this))
{
    setWindowTitle(tr("Preferences"));
    // Item data is the stored value: 0 for automatic, otherwise the count.
    jobsAtOnce_->addItem(tr("Automatic"), 0);
    for (int count = 1; count <= 2 * std::max(cores, 1); ++count)
        jobsAtOnce_->addItem(QString::number(count), count);
    singlePass_->setToolTip(tr("The converter reads each file once for all of its tracks instead of once per "
                               "track. The files written are the same."));

    const Preferences stored = Preferences::read();
    const int index = jobsAtOnce_->findData(stored.jobsAtOnce);
    jobsAtOnce_->setCurrentIndex(index >= 0 ? index : jobsAtOnce_->count() - 1);
    singlePass_->setChecked(stored.singlePass);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, [this] { chosen().write(); });

    auto *form = new QFormLayout(this);
    form->addRow(tr("Jobs at once:"), jobsAtOnce_);
    form->addRow(singlePass_);
    form->addRow(buttons);
}

Preferences PreferencesDialog::chosen() const
{
    return {jobsAtOnce_->currentData().toInt(), singlePass_->isChecked()};
}

} // namespace tonvale
