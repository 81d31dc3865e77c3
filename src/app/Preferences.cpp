// Run settings, and a small form to change them.
#include "app/Preferences.h"

#include "app/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace tonvale {

// The braces fill the fields in declaration order (jobs, single pass, take folders, keep tree), so
// this list must follow the struct's order.
Preferences Preferences::read()
{
    return {Settings::jobsAtOnce.read(), Settings::singlePass.read(), Settings::takeFilesInsideFolders.read(),
            Settings::keepFolderTree.read()};
}

// Stores each field under the same Settings key that read() takes it from, so read() after write()
// gives the same values back.
void Preferences::write() const
{
    Settings::jobsAtOnce.write(jobsAtOnce);
    Settings::singlePass.write(singlePass);
    Settings::takeFilesInsideFolders.write(takeFilesInsideFolders);
    Settings::keepFolderTree.write(keepFolderTree);
}

PreferencesDialog::PreferencesDialog(int cores, QWidget *parent)
    : QDialog(parent),
      jobsAtOnce_(new QComboBox(this)),
      singlePass_(new QCheckBox(tr("Read each file once (faster)"), this)),
      // Made in reading order, which is also the order Tab goes through them.
      takeFolders_(new QCheckBox(tr("&Take the files inside folders"), this)),
      keepTree_(new QCheckBox(tr("&Keep the folders' tree in the output"), this))
{
    setWindowTitle(tr("Preferences"));
    // Item data is the stored value: 0 for automatic, otherwise the count.
    jobsAtOnce_->addItem(tr("Automatic"), 0);
    // max(cores, 1) keeps at least the choices 1 and 2 when the core count is zero or negative.
    // With 4 cores the list is Automatic, 1 … 8.
    for (int count = 1; count <= 2 * std::max(cores, 1); ++count)
        jobsAtOnce_->addItem(QString::number(count), count);
    singlePass_->setToolTip(tr("The converter reads each file once for all of its tracks instead of once per "
                               "track. The files written are the same."));

    takeFolders_->setToolTip(tr("A folder you drop or open adds the media files inside it and inside its "
                                "subfolders, in name order. Hidden files are left out."));
    keepTree_->setToolTip(tr("A file found inside a folder is written into the same folder below the output "
                             "folder. Otherwise every file goes into the output folder itself."));
    // Keeping the tree is offered only while folders are taken. toggled fires only on a change, so
    // the stored state is applied again by hand below.
    connect(takeFolders_, &QCheckBox::toggled, keepTree_, &QCheckBox::setEnabled);

    const Preferences stored = Preferences::read();
    // findData(0) finds "Automatic". A stored count that is not listed falls back to the last
    // item, the largest count. For example, 12 stored with a list that ends at 8 selects 8.
    const int index = jobsAtOnce_->findData(stored.jobsAtOnce);
    jobsAtOnce_->setCurrentIndex(index >= 0 ? index : jobsAtOnce_->count() - 1);
    singlePass_->setChecked(stored.singlePass);
    takeFolders_->setChecked(stored.takeFilesInsideFolders);
    keepTree_->setChecked(stored.keepFolderTree);
    // Needed because setChecked(false) on an already unchecked box emits no toggled, so the
    // connection above would never disable the tree box.
    keepTree_->setEnabled(stored.takeFilesInsideFolders);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The choice is stored only on accepted, so Cancel or closing the window writes nothing.
    connect(this, &QDialog::accepted, this, [this] { chosen().write(); });

    auto *form = new QFormLayout(this);
    form->addRow(tr("Jobs at once:"), jobsAtOnce_);
    form->addRow(singlePass_);
    form->addRow(takeFolders_);
    form->addRow(keepTree_);
    form->addRow(buttons);
}

Preferences PreferencesDialog::chosen() const
{
    // currentData is the item data set in the constructor, so "Automatic" gives 0 and any other
    // item gives its count.
    return {jobsAtOnce_->currentData().toInt(), singlePass_->isChecked(), takeFolders_->isChecked(),
            keepTree_->isChecked()};
}

} // namespace tonvale
