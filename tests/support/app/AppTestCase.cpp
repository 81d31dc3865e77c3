// The shared start and end of the controller's test classes.
#include "support/app/AppTestCase.h"

#include "app/Preferences.h"
#include "support/app/AppTestSupport.h"

#include <QDBusConnection>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace tonvale::test {

void AppTestCase::init()
{
    QSettings().clear();
    Preferences{1, false}.write();
    scratch_ = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch_->isValid());
    if (launch_ == Launch::atInit)
        launch();
}

void AppTestCase::cleanup()
{
    // A check may have failed before init() made the controller or after a test
    // dropped it: nothing here may assume it exists.
    if (QMessageBox *alert = delegate_ ? delegate_->currentAlert() : nullptr)
        alert->close();
    delegate_.reset();
    scratch_.reset();
}

void AppTestCase::launch()
{
    delegate_ = std::make_unique<AppDelegate>();
    // No notification or launcher signal reaches the desktop the tests run on; a test
    // that checks them gives a bus of its own.
    delegate_->setDesktopBus(QDBusConnection(QStringLiteral("tonvale-tests-without-bus")));
    delegate_->window()->show();
    delegate_->applicationDidFinishLaunching();
}

QStringList AppTestCase::intake(const QStringList &paths)
{
    QSignalSpy finished(delegate_.get(), &AppDelegate::intakeFinished);
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    delegate_->addFiles(urls);
    if (!finished.wait(intakeWaitMs))
        return {QStringLiteral("<intake did not finish>")};
    return finished.first().first().toStringList();
}

} // namespace tonvale::test
