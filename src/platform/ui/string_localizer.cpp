/*
 * Loads an INI-style translation file into one id-to-text table per section and, while a localizer
 * is active, installs a QTranslator that answers the toolkit's own edit-menu and dialog-button
 * texts from the selected section. The static builtInText lets other code read from whichever
 * localizer was activated last, through a guarded pointer. The call order matters:
 * useTranslationFile loads the file, then selects the language, then activates. setLanguageIndex
 * removes and reinstalls the translator so the toolkit asks again for its texts.
 */
#include "platform/ui/string_localizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QStringDecoder>
#include <QTranslator>

#include <map>
#include <utility>

namespace ui {

namespace {

// The process-wide active localizer. QPointer turns null if the object is destroyed, so
// builtInText cannot reach a dead instance.
QPointer<StringLocalizer>& activeInstance() {
    static QPointer<StringLocalizer> active;
    return active;
}

// The toolkit's own texts (translation context and source text) that the file's ids stand for.
const std::map<std::pair<QString, QString>, QString>& builtInCaptions() {
    // Built once on first use. Keys are (context, source text) pairs as translate receives them,
    // and values are the file's ids. Each edit text is registered under both contexts, so
    // ("QLineEdit", "&Undo") and ("QWidgetTextControl", "&Undo") both map to "EditUndo".
    static const std::map<std::pair<QString, QString>, QString> captions = [] {
        std::map<std::pair<QString, QString>, QString> map;
        const std::pair<const char*, const char*> edits[] = {
            {"EditUndo", "&Undo"},           {"EditRedo", "&Redo"},   {"EditCut", "Cu&t"},
            {"EditCopy", "&Copy"},           {"EditPaste", "&Paste"}, {"EditDelete", "Delete"},
            {"EditSelectAll", "Select All"},
        };
        for (const auto& [id, source] : edits) {
            for (const char* context : {"QLineEdit", "QWidgetTextControl"})
                map[{QString::fromLatin1(context), QString::fromLatin1(source)}] = QString::fromLatin1(id);
        }
        const std::pair<const char*, const char*> buttons[] = {
            {"DialogOK", "OK"},
            {"DialogCancel", "Cancel"},
            {"DialogYes", "&Yes"},
            {"DialogNo", "&No"},
            {"DialogClose", "Close"},
            {"DialogHelp", "Help"},
            {"DialogAbort", "Abort"},
            {"DialogRetry", "Retry"},
            {"DialogIgnore", "Ignore"},
            {"DialogYesToAll", "Yes to &All"},
            {"DialogNoToAll", "N&o to All"},
            {"DialogSave", "Save"},
            {"DialogApply", "Apply"},
            {"DialogReset", "Reset"},
            {"DialogOpen", "Open"},
        };
        // Dialog buttons are matched only under the QPlatformTheme context.
        for (const auto& [id, source] : buttons)
            map[{QStringLiteral("QPlatformTheme"), QString::fromLatin1(source)}] = QString::fromLatin1(id);
        return map;
    }();
    return captions;
}

// Hands the toolkit the file's texts for its built-in captions.
class BuiltInCaptionTranslator : public QTranslator {
public:
    explicit BuiltInCaptionTranslator(const StringLocalizer& localizer) : m_localizer(localizer) {}

    // Disambiguation and plural count are ignored. An unknown pair, or an id the selected section
    // lacks, yields a null QString, and the application then tries other translators or keeps the
    // source text.
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        const auto caption =
            builtInCaptions().find({QString::fromLatin1(context), QString::fromUtf8(sourceText)});
        return caption == builtInCaptions().end() ? QString() : m_localizer.text(caption->second);
    }

    // A plain QTranslator counts as empty until it loads a message file, which this one never
    // does. Its texts come from the localizer instead.
    bool isEmpty() const override { return false; }

private:
    // Not owned. The localizer owns this translator through m_translator and removes it before
    // dropping it.
    const StringLocalizer& m_localizer;
};

// Translation files are written on Windows workstations: UTF-8 when valid, else Windows-1252.
QString decodeFile(const QByteArray& bytes) {
    // Decodes the whole buffer in one pass. hasError afterwards tells whether any sequence was
    // invalid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    // Falls back to Latin-1 when no windows-1252 decoder is available.
    return ansi.isValid() ? ansi(bytes) : QString::fromLatin1(bytes);
}

} // namespace

StringLocalizer::StringLocalizer(QObject* parent) : QObject(parent) {}

StringLocalizer::~StringLocalizer() {
    setActive(false);
}

QString StringLocalizer::defaultTranslationFilePath() {
    // The path is only composed here; whether the file exists is not checked.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kTranslationFileName);
}

bool StringLocalizer::useTranslationFile(const QString& path) {
    // A missing or unreadable file leaves the loaded languages, the index and the active state
    // unchanged.
    if (!QFile::exists(path) || !loadFromFile(path))
        return false;
    // The index is set before activating so that the first installed translator already serves it.
    // With only one section, text() returns null for every id, and the toolkit keeps its own
    // captions.
    setLanguageIndex(kFileLanguageIndex);
    setActive(true);
    return true;
}

bool StringLocalizer::loadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Sections are parsed into a local vector and swapped in only at the end.
    std::vector<Language> languages;
    const QString content = decodeFile(file.readAll());
    for (QString line : content.split(QLatin1Char('\n'))) {
        // Trimming also drops the '\r' of Windows line ends.
        line = line.trimmed();
        // After decoding, a byte order mark survives as U+FEFF at the start of the first line. It
        // is removed so that a section header on that line is still recognised.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // "[ Name ]" opens a section named "Name". Sections are counted by position, so duplicate
        // names become separate languages.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            languages.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skipped lines: pairs before any section, lines without '=', and lines that start with
        // '=' (an empty key).
        if (equals <= 0 || languages.empty())
            continue;
        // The line splits at the first '=', so a value may itself contain '='. For example,
        // "EditCut = Recor&tar" stores "EditCut" to "Recor&tar". A repeated key in a section
        // overwrites the earlier value.
        languages.back().texts.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    m_languages = std::move(languages);
    return true;
}

QStringList StringLocalizer::languages() const {
    QStringList names;
    for (const Language& language : m_languages)
        names << language.name;
    return names;
}

void StringLocalizer::setLanguageIndex(int index) {
    // Any int is accepted; an out-of-range index makes text() return null.
    m_languageIndex = index;
    if (m_active) {
        removeTranslator();
        installTranslator();
    }
}

// The localizer activated last becomes the one builtInText reads. Deactivating one that has since
// been superseded leaves the newer one in place.
void StringLocalizer::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        activeInstance() = this;
        installTranslator();
    } else {
        removeTranslator();
        if (activeInstance() == this)
            activeInstance() = nullptr;
    }
}

QString StringLocalizer::text(const QString& id) const {
    // Returns null both for a bad index and for a missing id, because QHash::value
    // default-constructs the QString.
    if (m_languageIndex < 0 || m_languageIndex >= static_cast<int>(m_languages.size()))
        return {};
    return m_languages[static_cast<std::size_t>(m_languageIndex)].texts.value(id);
}

QString StringLocalizer::builtInText(const QString& id, const QString& fallback) {
    const StringLocalizer* active = activeInstance();
    if (!active)
        return fallback;
    const QString text = active->text(id);
    // Only a null text falls back to the caller's default.
    return text.isNull() ? fallback : text;
}

void StringLocalizer::installTranslator() {
    // A fresh translator is made on every install. setLanguageIndex removes the old one first.
    m_translator = std::make_unique<BuiltInCaptionTranslator>(*this);
    // Without an application object nothing is installed. builtInText still works, because it
    // reads the localizer directly.
    if (QCoreApplication::instance())
        QCoreApplication::installTranslator(m_translator.get());
}

void StringLocalizer::removeTranslator() {
    // Removal comes before reset so that the application never holds a pointer to a destroyed
    // translator.
    if (m_translator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
}

} // namespace ui
