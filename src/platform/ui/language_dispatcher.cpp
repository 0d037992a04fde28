#include "platform/ui/language_dispatcher.h"

#include "platform/ui/translation.h"

#include <QPointer>

namespace ui {

namespace {

QPointer<LanguageDispatcher>& currentDispatcher() {
    static QPointer<LanguageDispatcher> current;
    return current;
}

void retranslate(const LanguageDispatcher* dispatcher, int language) {
    // Copy: applying texts may create or destroy widgets that own tables.
    const std::vector<Translation*> tables = Translation::All();
    for (Translation* table : tables) {
        if (table->Dispatcher() == dispatcher)
            table->Apply(language);
    }
}

} // namespace

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {}

LanguageDispatcher::~LanguageDispatcher() {
    if (currentDispatcher() == this) {
        currentDispatcher() = nullptr;
        retranslate(nullptr, kDefaultLanguage);
    }
}

void LanguageDispatcher::setActiveLanguage(int language) {
    const int chosen = IsKnownLanguage(language) ? language : kDefaultLanguage;
    m_activeLanguage = chosen;
    if (Current() == this)
        m_qtTexts.Use(chosen);
    retranslate(this, chosen);
    emit activeLanguageChanged(chosen);
}

QString LanguageDispatcher::LanguageName(int language) {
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

LanguageDispatcher* LanguageDispatcher::Current() {
    return currentDispatcher();
}

void LanguageDispatcher::SetCurrent(LanguageDispatcher* dispatcher) {
    if (LanguageDispatcher* previous = Current(); previous && previous != dispatcher)
        previous->m_qtTexts.Release();
    if (dispatcher)
        dispatcher->m_qtTexts.Use(dispatcher->ActiveLanguage());
    currentDispatcher() = dispatcher;
    retranslate(dispatcher, dispatcher ? dispatcher->ActiveLanguage() : kDefaultLanguage);
}

int LanguageDispatcher::CurrentLanguage() {
    const LanguageDispatcher* current = Current();
    return current ? current->ActiveLanguage() : kDefaultLanguage;
}

} // namespace ui
