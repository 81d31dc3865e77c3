// The About window and the converter's version, asked for off the interface thread.
#include "app/AboutDialog.h"

#include "tonvale/Version.h"
#include "tools/Resources.h"
#include "tools/ToolProcess.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace tonvale {

AboutDialog::AboutDialog(QWidget *window) : QDialog(window)
{
    setWindowTitle(tr("About Tonvale"));
    // Window-modal, so it blocks only the main window, and the rest of the construction never
    // waits on the converter.
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    auto *icon = new QLabel(this);
    // With no parent window there is no icon to copy, so an empty icon gives a blank picture.
    icon->setPixmap((window ? window->windowIcon() : QIcon()).pixmap(64, 64));
    icon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(icon);
    auto *name = new QLabel(tr("<b>Tonvale %1</b>").arg(QString::fromLatin1(version)), this);
    name->setObjectName(QStringLiteral("versionLabel"));
    name->setAlignment(Qt::AlignHCenter);
    layout->addWidget(name);
    auto *what = new QLabel(tr("Pulls the audio tracks out of video and audio files."), this);
    what->setAlignment(Qt::AlignHCenter);
    layout->addWidget(what);
    auto *licence = new QLabel(tr("Licence: %1").arg(licenceName), this);
    licence->setObjectName(QStringLiteral("licenceLabel"));
    licence->setAlignment(Qt::AlignHCenter);
    layout->addWidget(licence);
    // This placeholder stays until showConverter replaces it when the asking thread has finished.
    converterLabel_ = new QLabel(tr("Converter: looking…"), this);
    converterLabel_->setObjectName(QStringLiteral("converterLabel"));
    converterLabel_->setAlignment(Qt::AlignHCenter);
    converterLabel_->setWordWrap(true);
    converterLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(converterLabel_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The answer comes back through the thread's end, which Qt delivers here only while
    // this window still exists.
    auto answer = std::make_shared<std::optional<QString>>();
    // The shared answer outlives both the thread and the window. The thread writes it, and the
    // finished slot reads it only after the thread has ended, so the two never touch it at once.
    QThread *asking = QThread::create([answer] { *answer = converterVersion(); });
    connect(asking, &QThread::finished, this, [this, answer] { showConverter(*answer); });
    // The thread frees itself once finished, whether or not the window is still there.
    connect(asking, &QThread::finished, asking, &QObject::deleteLater);
    asking->start();
}

std::optional<QString> AboutDialog::converterVersion()
{
    // With no tool path, no process is started and the line reads "not found".
    const std::optional<QString> program = Resources::toolPath(Resources::creator);
    if (!program)
        return std::nullopt;
    ToolRequest request;
    request.program = *program;
    request.arguments = {QStringLiteral("-hide_banner"), QStringLiteral("-version")};
    request.standardError = ToolRequest::Channel::Discard;
    // A tool that fails or runs past ten seconds counts as not found.
    request.timeLimit = std::chrono::seconds(10);
    const ToolResult result = ToolProcess::run(request);
    if (!result.succeeded())
        return std::nullopt;
    QString first = QString::fromUtf8(result.standardOutput).section(QLatin1Char('\n'), 0, 0).trimmed();
    first = first.section(QStringLiteral(" Copyright"), 0, 0).trimmed();
    // Empty output gives nothing, which is shown as "not found".
    if (first.isEmpty())
        return std::nullopt;
    return first;
}

QString AboutDialog::converterText(const std::optional<QString> &version)
{
    return version ? tr("Converter: %1").arg(*version) : tr("Converter: not found");
}

void AboutDialog::showConverter(const std::optional<QString> &version)
{
    converterLabel_->setText(converterText(version));
    // The flag is set before the signal, so listeners see both the new text and converterChecked()
    // as true.
    converterChecked_ = true;
    Q_EMIT converterShown();
}

} // namespace tonvale
