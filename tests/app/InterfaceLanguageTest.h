// The interface in the language of the locale it runs under: CTest runs this class
// once under LANG=C (the English texts, exactly as written) and once under
// LANG=de_DE.UTF-8 (the German translation and Qt's own German texts).
#pragma once

#include "support/app/AppTestCase.h"

namespace tonvale {

class InterfaceLanguageTest : public test::AppTestCase {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void mainWindowSpeaksTheLanguage();
    void refusalSheetAndAlertSpeakTheLanguage();
    void saveFlowSpeaksTheLanguage();
    void failureReasonsSpeakTheLanguage();
    void runWordsSpeakTheLanguage();

private:
    // The English text under LANG=C, the German one under a German locale.
    QString expected(const char *english, const char *german) const;

    bool german_ = false;
};

} // namespace tonvale
