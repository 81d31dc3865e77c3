// The interface's language: Tonvale's own translation and Qt's, for a locale.
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace tonvale {

class Translations {
public:
    // Where the built translations are embedded ("tonvale_de.qm" and so on).
    static inline const QString resourceFolder = QStringLiteral(":/i18n");

    // Installs on `app` the translations for `locale` that exist: Tonvale's from the
    // embedded resources and Qt's own (standard buttons, file dialogs) from Qt's
    // translations folder. A locale without a translation leaves the English texts.
    // Returns whether Tonvale's own translation was found.
    static bool install(QCoreApplication &app, const QLocale &locale = QLocale::system());
};

} // namespace tonvale
