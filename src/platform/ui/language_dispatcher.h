#pragma once

#include "platform/ui/qt_translations.h"

#include <QObject>
#include <QString>

namespace ui {

// The language dispatcher: holds the module's active interface language and hands it to every
// translation table (ui::Translation) bound to it. The data module's `siLangDispatcher_Main` is an
// instance, registered as the process-wide current dispatcher with setCurrent.
//
// The current dispatcher also shows Qt's own texts (standard buttons, print and file dialogs, key
// names) in its language.
//
// Languages are numbered from 1: 1 "Portuguese", 2 "Spanish", 3 "English". Any other value given to
// setActiveLanguage selects language 1, the same fallback the session binding uses for a missing or
// unreadable LANGUAGE parameter, so a window never shows a language the tables do not hold.
class LanguageDispatcher : public QObject {
    Q_OBJECT

public:
    static constexpr int kLanguageCount = 3;
    static constexpr int kDefaultLanguage = 1;

    explicit LanguageDispatcher(QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    int activeLanguage() const { return m_activeLanguage; }
    // Switches the language and retranslates every window bound to this dispatcher.
    void setActiveLanguage(int language);

    static bool isKnownLanguage(int language) { return language >= 1 && language <= kLanguageCount; }
    static QString languageName(int language);

    // The process-wide dispatcher that windows follow unless bound to another one. Registering a
    // dispatcher retranslates the windows that follow it; it unregisters itself when destroyed.
    static LanguageDispatcher* current();
    static void setCurrent(LanguageDispatcher* dispatcher);
    // The current dispatcher's active language, 1 while none is registered.
    static int currentLanguage();

signals:
    void activeLanguageChanged(int language);

private:
    int m_activeLanguage = kDefaultLanguage;
    QtTranslations m_qtTexts;
};

} // namespace ui
