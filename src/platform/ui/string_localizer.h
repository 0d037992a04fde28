#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace ui {

// The string localizer of the framework's built-in texts (the data module's `cxLocalizer`): the
// captions that come with the toolkit rather than with a module window — the edit context menus,
// standard dialog buttons, grid menus. It reads an INI translation file holding one section per
// language (format: docs/translation-file.md), and while active it puts the selected language's texts
// on those captions; texts the file lacks keep the toolkit's own.
class StringLocalizer : public QObject {
    Q_OBJECT

public:
    // The file name looked for beside the host's executable.
    static constexpr char kTranslationFileName[] = "traducaodevexpress.ini";
    // The language selected from the file: the second one (counting from 0).
    static constexpr int kFileLanguageIndex = 1;

    explicit StringLocalizer(QObject* parent = nullptr);
    ~StringLocalizer() override;

    // The data module's creation step: when `path` exists, loads it, selects the file's second language
    // and becomes active. A missing file is not an error; returns whether the file was used.
    bool useTranslationFile(const QString& path);
    // `kTranslationFileName` in the folder of the running executable.
    static QString defaultTranslationFilePath();

    // Reads a translation file; false (and nothing changed) when it cannot be read.
    bool loadFromFile(const QString& path);
    QStringList languages() const;

    int languageIndex() const { return m_languageIndex; }
    void setLanguageIndex(int index);

    bool active() const { return m_active; }
    void setActive(bool active);

    // The text of a built-in caption in the selected language; null when the file has none.
    QString text(const QString& id) const;

    // The text of a built-in caption from the active localizer, else `fallback`. Grids and dialogs of
    // the module ask here for their menu and button captions (ids in docs/translation-file.md).
    static QString builtInText(const QString& id, const QString& fallback);

private:
    struct Language {
        QString name;
        QHash<QString, QString> texts;
    };

    void installTranslator();
    void removeTranslator();

    std::vector<Language> m_languages;
    int m_languageIndex = 0;
    bool m_active = false;
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace ui
