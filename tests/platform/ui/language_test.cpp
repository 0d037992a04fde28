/*
 * Tests Translation tables driven by LanguageDispatcher. Each TranslatedWindow builds a table of
 * caption, hint and font texts, one per language, numbered 1 to 3 by position. Changing the active
 * language of the current dispatcher retranslates windows already open, and windows made later
 * start in that language, while a table bound with setDispatcher follows only its own dispatcher.
 * TearDown clears the current dispatcher so no test inherits one.
 */
#include "platform/ui/language_dispatcher.h"
#include "platform/ui/translation.h"

#include "widget_test_app.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a translated caption, button text, hint and font.
class TranslatedWindow : public QWidget {
public:
    TranslatedWindow() {
        button = new QPushButton(this);
        button->setObjectName(QStringLiteral("B_Ok"));
        table = new ui::Translation(this, QStringLiteral("siLang_Window"));
        // An empty name targets the window itself; the three texts are languages 1, 2 and 3 in
        // that order.
        table->add({}, ui::TranslatedProperty::Caption, {"Janela", "Ventana", "Window"});
        table->add("B_Ok", ui::TranslatedProperty::Caption, {"&Confirma", "&Confirmar", "&Confirm"});
        table->add("B_Ok", ui::TranslatedProperty::Hint,
                   {"Confirmar a escolha", "Confirmar", "Confirm the choice"});
        table->add("B_Ok", ui::TranslatedProperty::FontName, {"Liberation Serif", {}, {}});
    }

    QPushButton* button;
    ui::Translation* table;
};

class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override { ui::LanguageDispatcher::setCurrent(nullptr); }
};

TEST_F(LanguageTest, SwitchingRetranslatesOpenWindowsAndLaterOnesStartInTheLanguage) {
    ui::LanguageDispatcher siLangDispatcher_Main;
    ui::LanguageDispatcher::setCurrent(&siLangDispatcher_Main);
    TranslatedWindow open;
    EXPECT_EQ(open.windowTitle(), "Janela");
    EXPECT_EQ(open.button->font().family(), "Liberation Serif");

    siLangDispatcher_Main.setActiveLanguage(3);
    EXPECT_EQ(open.windowTitle(), "Window");
    EXPECT_EQ(open.button->text(), "&Confirm");
    EXPECT_EQ(open.button->toolTip(), "Confirm the choice");
    EXPECT_EQ(open.button->font().family(), "Liberation Serif");

    TranslatedWindow later;
    EXPECT_EQ(later.button->text(), "&Confirm");
    EXPECT_EQ(later.table->language(), 3);
}

TEST_F(LanguageTest, UnknownLanguagesSelectPortuguese) {
    ui::LanguageDispatcher dispatcher;
    ui::LanguageDispatcher::setCurrent(&dispatcher);
    TranslatedWindow window;
    for (int language : {0, 4, -1, 1000}) {
        // Switching to 2 first makes each pass show a real change back to 1: 0, 4, -1 and 1000 all
        // select language 1.
        dispatcher.setActiveLanguage(2);
        dispatcher.setActiveLanguage(language);
        EXPECT_EQ(dispatcher.activeLanguage(), 1) << language;
        EXPECT_EQ(window.windowTitle(), "Janela") << language;
    }
}

TEST_F(LanguageTest, WindowsMadeBeforeTheDispatcherFollowItOnceRegistered) {
    TranslatedWindow early;
    EXPECT_EQ(early.windowTitle(), "Janela");
    auto dispatcher = std::make_unique<ui::LanguageDispatcher>();
    dispatcher->setActiveLanguage(2);
    // Registering a dispatcher retranslates windows made before it; destroying it clears
    // current(), and those windows fall back to language 1.
    ui::LanguageDispatcher::setCurrent(dispatcher.get());
    EXPECT_EQ(early.windowTitle(), "Ventana");

    dispatcher.reset();
    EXPECT_EQ(ui::LanguageDispatcher::current(), nullptr);
    EXPECT_EQ(early.windowTitle(), "Janela");
}

TEST_F(LanguageTest, WindowBoundToAnotherDispatcherIgnoresTheCurrentOne) {
    ui::LanguageDispatcher current;
    ui::LanguageDispatcher own;
    ui::LanguageDispatcher::setCurrent(&current);
    TranslatedWindow window;
    window.table->setDispatcher(&own);
    current.setActiveLanguage(3);
    EXPECT_EQ(window.windowTitle(), "Janela");
    own.setActiveLanguage(2);
    EXPECT_EQ(window.windowTitle(), "Ventana");
}

} // namespace
