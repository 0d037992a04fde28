// Qt's own texts follow the interface language of the current dispatcher.
#include "platform/ui/language_dispatcher.h"

#include "widget_test_app.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// A fresh button box on each call, so the caption reflects the translators installed at that
// moment.
QString cancelCaption() {
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text();
}

QString enterKeyName() {
    // NativeText asks for the key name in its translated, user-facing form, which is what changes
    // with the language.
    return QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
}

class QtTranslationsTest : public ::testing::Test {
protected:
    // Clears the current dispatcher, because a test's dispatcher is destroyed when the test ends
    // and must not stay current for the next test.
    void TearDown() override { ui::LanguageDispatcher::setCurrent(nullptr); }
};

TEST_F(QtTranslationsTest, StandardButtonsAndKeyNamesFollowTheActiveLanguage) {
    ui::LanguageDispatcher dispatcher;
    ui::LanguageDispatcher::setCurrent(&dispatcher);
    struct Case {
        int language;
        const char* cancel;
        const char* enter;
    };
    // Languages 1 and 2 share the Cancel caption but differ on the Enter key. Language 3 gives
    // Qt's untranslated texts. Going back to 1 last checks that switching back restores its texts
    // rather than keeping those of 3.
    for (const Case& c : {Case{1, "Cancelar", "Enter"}, Case{2, "Cancelar", "Intro"},
                          Case{3, "Cancel", "Enter"}, Case{1, "Cancelar", "Enter"}}) {
        dispatcher.setActiveLanguage(c.language);
        EXPECT_EQ(cancelCaption(), QString::fromUtf8(c.cancel)) << c.language;
        EXPECT_EQ(enterKeyName(), QString::fromUtf8(c.enter)) << c.language;
    }
}

TEST_F(QtTranslationsTest, OnlyTheCurrentDispatcherSpeaksAndItsTextsGoWithIt) {
    ui::LanguageDispatcher other;
    other.setActiveLanguage(2);
    // other was never made current, so its language must not reach Qt's texts.
    EXPECT_EQ(enterKeyName(), QStringLiteral("Enter")) << "a dispatcher that is not current changes nothing";
    {
        ui::LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(2);
        ui::LanguageDispatcher::setCurrent(&dispatcher);
        EXPECT_EQ(enterKeyName(), QStringLiteral("Intro"));
    }
    // Leaving the block destroyed the current dispatcher, and with it go its texts, back to Qt's
    // source texts.
    EXPECT_EQ(enterKeyName(), QStringLiteral("Enter"));
    EXPECT_EQ(cancelCaption(), QStringLiteral("Cancel"));
}

// A translator installed after the catalogue, as the component pack's translation file is, keeps its
// texts when the language changes.
TEST_F(QtTranslationsTest, ALaterTranslatorKeepsTheLastWordAcrossLanguageChanges) {
    class FileTexts : public QTranslator {
    public:
        QString translate(const char*, const char* source, const char*, int) const override {
            // An empty QString means no translation, so Qt goes on to the translators installed
            // before this one, such as the dispatcher's catalogue for the Enter key.
            return QLatin1String(source) == QLatin1String("Cancel") ? QStringLiteral("Desistir") : QString();
        }
        // Reports itself as non-empty so Qt consults it.
        bool isEmpty() const override { return false; }
    };
    ui::LanguageDispatcher dispatcher;
    ui::LanguageDispatcher::setCurrent(&dispatcher);
    FileTexts fileTexts;
    QCoreApplication::installTranslator(&fileTexts);
    // The language changes after FileTexts is installed. Cancel must still come from FileTexts,
    // while the key name, which it leaves empty, comes from language 2.
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(cancelCaption(), QStringLiteral("Desistir"));
    EXPECT_EQ(enterKeyName(), QStringLiteral("Intro"));
    // fileTexts lives on the stack, so it is removed before it goes out of scope and leaves the
    // application's translator list.
    QCoreApplication::removeTranslator(&fileTexts);
}

} // namespace
