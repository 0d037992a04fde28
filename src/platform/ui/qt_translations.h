#pragma once

#include <QLocale>
#include <QTranslator>

namespace ui {

// Qt's own texts in the interface language: the buttons of standard dialogs, the print and file
// dialogs, the context menus of text fields and the names of keys in menus. They come from the
// catalogues of Debian's qt6-translations-l10n package; English is Qt's own language and needs none.
//
// The catalogue is installed in the application once and reloaded in place when the language changes,
// so translators installed after it (the component pack's translation file) keep the last word.
class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Shows Qt's texts in `language` (1 Portuguese, 2 Spanish, 3 English). False when the language's
    // catalogue is missing on this workstation or no application exists yet: Qt then speaks English.
    bool use(int language);
    // Takes the catalogue out of the application: Qt speaks English again.
    void release();

    // The locale whose catalogue serves a language; none (C) for English.
    static QLocale localeOf(int language);

private:
    QTranslator m_catalogue;
    bool m_installed = false;
};

} // namespace ui
