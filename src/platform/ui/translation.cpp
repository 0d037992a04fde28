/*
 * Keeps per-window tables of texts in three languages and writes the current language's text onto
 * the window or onto its named descendants. Each live table sits in a process-wide list that a
 * dispatcher can walk to re-apply a language everywhere. A table follows either a dispatcher bound
 * to it or the current one. Texts are written as soon as each entry is added and again on every
 * apply.
 */
#include "platform/ui/translation.h"

#include "platform/ui/language_dispatcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// Raw pointers. Each Translation adds itself on construction and erases itself on destruction.
std::vector<Translation*>& registry() {
    static std::vector<Translation*> tables;
    return tables;
}

// isWindow implies that target is the window, a QWidget. An object of no known type gets a "text"
// property; when it declares no such property, Qt stores a dynamic one.
void setCaption(QObject* target, const QString& text, bool isWindow) {
    if (isWindow)
        static_cast<QWidget*>(target)->setWindowTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(text);
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(target))
        group->setTitle(text);
    else
        target->setProperty("text", text);
}

// Objects that are neither actions nor widgets are left unchanged.
void setHint(QObject* target, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(target))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setToolTip(text);
}

void setFontName(QObject* target, const QString& family) {
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget)
        return;
    // Only the family changes; the size and style of the widget's current font are kept.
    QFont font = widget->font();
    font.setFamily(family);
    widget->setFont(font);
}

} // namespace

Translation::Translation(QWidget* window, const QString& objectName)
    : QObject(window), m_window(window), m_language(LanguageDispatcher::currentLanguage()) {
    setObjectName(objectName);
    registry().push_back(this);
}

Translation::~Translation() {
    // std::erase removes every occurrence of this table.
    std::erase(registry(), this);
}

const std::vector<Translation*>& Translation::all() {
    return registry();
}

void Translation::add(const QString& componentName, TranslatedProperty property, const Texts& texts) {
    m_entries.push_back({componentName, property, texts});
    applyEntry(m_entries.back());
}

void Translation::setDispatcher(LanguageDispatcher* dispatcher) {
    m_dispatcher = dispatcher;
    // m_bound is tracked apart from the pointer. If a bound dispatcher is destroyed, dispatcher()
    // returns null instead of switching to the current one, and the default language applies.
    m_bound = dispatcher != nullptr;
    apply(followedLanguage());
}

LanguageDispatcher* Translation::dispatcher() const {
    return m_bound ? m_dispatcher.data() : LanguageDispatcher::current();
}

int Translation::followedLanguage() const {
    const LanguageDispatcher* followed = dispatcher();
    return followed ? followed->activeLanguage() : LanguageDispatcher::kDefaultLanguage;
}

void Translation::apply(int language) {
    m_language =
        LanguageDispatcher::isKnownLanguage(language) ? language : LanguageDispatcher::kDefaultLanguage;
    for (const Entry& entry : m_entries)
        applyEntry(entry);
}

void Translation::applyEntry(const Entry& entry) const {
    // Languages count from 1, so language 2 reads texts[1].
    const QString& text = entry.texts[static_cast<std::size_t>(m_language - 1)];
    if (text.isNull())
        return;
    // An empty name or the window's own object name both target the window itself.
    const bool isWindow = entry.componentName.isEmpty() || entry.componentName == m_window->objectName();
    // findChild searches recursively and returns the first match. A component that cannot be found
    // is skipped silently.
    QObject* target = isWindow ? m_window : m_window->findChild<QObject*>(entry.componentName);
    if (!target)
        return;
    switch (entry.property) {
    case TranslatedProperty::Caption:
        setCaption(target, text, isWindow);
        break;
    case TranslatedProperty::Hint:
        setHint(target, text);
        break;
    case TranslatedProperty::FontName:
        setFontName(target, text);
        break;
    }
}

} // namespace ui
