#include "platform/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ui {

QtTranslations::~QtTranslations() {
    release();
}

QLocale QtTranslations::localeOf(int language) {
    switch (language) {
    case 1:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    case 2:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    default:
        return QLocale::c();
    }
}

bool QtTranslations::use(int language) {
    if (!QCoreApplication::instance())
        return false;
    const QLocale locale = localeOf(language);
    // Loading starts by clearing what the catalogue held, so a missing file leaves it empty; an empty
    // name only clears it, for English.
    const bool english = locale == QLocale::c();
    const bool loaded = english ? (static_cast<void>(m_catalogue.load(QString())), true)
                                : m_catalogue.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!m_installed)
        m_installed = QCoreApplication::installTranslator(&m_catalogue);
    return loaded;
}

void QtTranslations::release() {
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::removeTranslator(&m_catalogue);
    m_installed = false;
}

} // namespace ui
