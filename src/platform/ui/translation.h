#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <vector>

class QWidget;

namespace ui {

class LanguageDispatcher;

// What a translation entry changes on its component.
enum class TranslatedProperty {
    Caption,  // window title, button, label, action or group box text
    Hint,     // tool tip
    FontName, // font family
};

// A window's translation table (the `m_siLang...` component of a window): one text per language for
// captions, hints and font names of the window's components, found by object name. It is bound to a
// language dispatcher (by default the current one, see LanguageDispatcher::current) and replaces the
// texts whenever the dispatcher's language changes; a table takes the active language as soon as it
// exists and as each entry is added, so windows created later start in that language.
class Translation : public QObject {
    Q_OBJECT

public:
    using Texts = std::array<QString, 3>; // Portuguese, Spanish, English; a null text keeps the value

    // `window` owns the table; entries name components inside it (an empty name is the window).
    Translation(QWidget* window, const QString& objectName);
    ~Translation() override;

    void add(const QString& componentName, TranslatedProperty property, const Texts& texts);

    // Binds the table to `dispatcher` instead of following the current one (null: follow it again).
    void setDispatcher(LanguageDispatcher* dispatcher);
    LanguageDispatcher* dispatcher() const;

    // The language whose texts the window shows.
    int language() const { return m_language; }
    // Puts the texts of `language` on the window (values outside 1 to 3 read as 1).
    void apply(int language);

    // Every live table, for the dispatcher's broadcast.
    static const std::vector<Translation*>& all();

private:
    struct Entry {
        QString componentName;
        TranslatedProperty property;
        Texts texts;
    };

    void applyEntry(const Entry& entry) const;
    int followedLanguage() const;

    QWidget* m_window;
    QPointer<LanguageDispatcher> m_dispatcher;
    bool m_bound = false;
    int m_language;
    std::vector<Entry> m_entries;
};

} // namespace ui
