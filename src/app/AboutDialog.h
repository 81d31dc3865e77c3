// The About window: the program's version and licence, and which converter it found
// and its version. The converter is asked for its version on a thread of its own, so a
// slow or stuck tool never holds the window up; the line says "not found" until
// nothing answers.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;

namespace tonvale {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // The licence Tonvale is published under, as its LICENSE file names it.
    static inline const QString licenceName = QStringLiteral("MIT License");

    explicit AboutDialog(QWidget *window);

    QLabel *converterLabel() const { return converterLabel_; }
    // The converter's line, once it has answered or was not found.
    bool converterChecked() const { return converterChecked_; }

    // The first line the converter gives for -version, without its copyright; nothing
    // when it is missing or does not answer. Blocks while the tool runs.
    static std::optional<QString> converterVersion();
    // The converter line as shown, in the interface's language.
    static QString converterText(const std::optional<QString> &version);

Q_SIGNALS:
    void converterShown();

private:
    void showConverter(const std::optional<QString> &version);

    QLabel *converterLabel_ = nullptr;
    bool converterChecked_ = false;
};

} // namespace tonvale
