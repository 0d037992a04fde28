/*
 * Keeps the process-wide current dispatcher in a guarded static pointer and pushes each language
 * change only to the translation tables bound to the dispatcher that changed. Only the current
 * dispatcher loads Qt's own texts, and registering another releases the previous one's catalogue
 * first. Unknown language numbers fall back to the default before anything is stored.
 */
#include "platform/ui/language_dispatcher.h"

#include "platform/ui/translation.h"

#include <QPointer>

namespace ui {

namespace {

QPointer<LanguageDispatcher>& currentDispatcher() {
    static QPointer<LanguageDispatcher> current;
    return current;
}

// Applies `language` to each table whose dispatcher() equals `dispatcher`; a null dispatcher
// reaches the tables whose dispatcher() is null.
void retranslate(const LanguageDispatcher* dispatcher, int language) {
    // Copy: applying texts may create or destroy widgets that own tables.
    const std::vector<Translation*> tables = Translation::all();
    for (Translation* table : tables) {
        if (table->dispatcher() == dispatcher)
            table->apply(language);
    }
}

} // namespace

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {}

LanguageDispatcher::~LanguageDispatcher() {
    // Unregistering on destruction resets the null-dispatcher tables to language 1; the catalogue
    // is taken out later by the QtTranslations destructor.
    if (currentDispatcher() == this) {
        currentDispatcher() = nullptr;
        retranslate(nullptr, kDefaultLanguage);
    }
}

void LanguageDispatcher::setActiveLanguage(int language) {
    // Example: 7 is unknown, so 1 is stored, applied to the tables and signalled.
    const int chosen = isKnownLanguage(language) ? language : kDefaultLanguage;
    m_activeLanguage = chosen;
    if (current() == this)
        m_qtTexts.use(chosen);
    retranslate(this, chosen);
    emit activeLanguageChanged(chosen);
}

QString LanguageDispatcher::languageName(int language) {
    switch (language) {
    case 1:
        return QStringLiteral("Portuguese");
    case 2:
        return QStringLiteral("Spanish");
    case 3:
        return QStringLiteral("English");
    default:
        return {};
    }
}

LanguageDispatcher* LanguageDispatcher::current() {
    return currentDispatcher();
}

void LanguageDispatcher::setCurrent(LanguageDispatcher* dispatcher) {
    // Releasing is skipped when the same dispatcher is registered again, so its installed
    // catalogue is only reloaded in place.
    if (LanguageDispatcher* previous = current(); previous && previous != dispatcher)
        previous->m_qtTexts.release();
    if (dispatcher)
        dispatcher->m_qtTexts.use(dispatcher->activeLanguage());
    currentDispatcher() = dispatcher;
    retranslate(dispatcher, dispatcher ? dispatcher->activeLanguage() : kDefaultLanguage);
}

int LanguageDispatcher::currentLanguage() {
    const LanguageDispatcher* dispatcher = current();
    return dispatcher ? dispatcher->activeLanguage() : kDefaultLanguage;
}

} // namespace ui
