// Dialogs driven through the real window.
#include "DialogsTest.h"

#include "app/AboutDialog.h"
#include "support/ResourcesOverride.h"
#include "support/app/AppTestSupport.h"
#include "tonvale/Version.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace tonvale {

using namespace tonvale::test;

namespace {

// Opens About from its menu item and waits until the converter's line is settled.
AboutDialog *openAbout(AppDelegate &delegate)
{
    delegate.aboutAction()->trigger();
    AboutDialog *about = delegate.aboutWindow();
    if (about && !about->converterChecked()) {
        QSignalSpy shown(about, &AboutDialog::converterShown);
        shown.wait(eventWaitMs);
    }
    return about;
}

QString labelText(const QWidget *dialog, const char *name)
{
    const auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

} // namespace

void DialogsTest::aboutGivesVersionLicenceAndConverter()
{
    QPointer<AboutDialog> about = openAbout(*delegate_);
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowModality(), Qt::WindowModal);
    QVERIFY(labelText(about, "versionLabel").contains(QString::fromLatin1(version)));
    QCOMPARE(labelText(about, "licenceLabel"), QStringLiteral("Licence: MIT License"));
    QVERIFY(about->converterChecked());
    // The converter's own first line, without its copyright.
    const QString converter = about->converterLabel()->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^Converter: \\S+ version \\S+$")).match(converter).hasMatch(),
             qPrintable(converter));

    // A second use of the menu item brings the same window forward.
    delegate_->aboutAction()->trigger();
    QCOMPARE(delegate_->aboutWindow(), about.data());
    about->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!about, eventWaitMs);
}

void DialogsTest::aboutSaysWhenTheConverterIsMissing()
{
    QTemporaryDir resources;
    copyResourcesWithout(resources, {QStringLiteral("creator")});
    const ResourcesOverride without(resources.path());
    AboutDialog *about = openAbout(*delegate_);
    QVERIFY(about);
    QVERIFY(about->converterChecked());
    QCOMPARE(about->converterLabel()->text(), QStringLiteral("Converter: not found"));
    about->close();
}

} // namespace tonvale
