/*
 * Drives TNumEdit with simulated keys, mouse clicks and the clipboard inside a real shown window.
 * A Brazilian Portuguese locale makes the decimal separator a comma and the group separator a full
 * stop. The fixture puts the edit, a plain line edit and a button in one active window, so focus
 * can move away by Tab or click, and BeepCounter counts refused input. The tests cover typing
 * digits, separators and the minus sign, the display while unfocused, and pasting. They also cover
 * the range check that keeps focus and cancels a click when the value is refused.
 */
#include "lookup/numedit/num_edit.h"

#include "platform/ui/abort.h"
#include "platform/ui/field_exit.h"
#include "widget_test_app.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a numeric edit, a second edit to move the focus to, and a button.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default locale is set before the edit is built; TearDown restores the C locale so
        // that other suites do not inherit it.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new TNumEdit(window.get());
        next = new QLineEdit(window.get());
        button = new QPushButton(QStringLiteral("OK"), window.get());
        layout->addWidget(edit);
        layout->addWidget(next);
        layout->addWidget(button);
        window->resize(240, 120);
        // Key clicks and focus changes only reach the edit when its window is active, so setup
        // stops here if the window cannot be shown.
        ASSERT_TRUE(widget_test::showActive(window.get()));
        edit->setFocus(Qt::TabFocusReason);
    }

    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void Type(const char* keys) { QTest::keyClicks(edit, QString::fromLatin1(keys)); }
    // Clears whatever the edit holds before typing, so each case starts from an empty field.
    void TypeFromEmpty(const char* keys) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        Type(keys);
    }

    std::unique_ptr<QWidget> window;
    TNumEdit* edit = nullptr;
    QLineEdit* next = nullptr;
    QPushButton* button = nullptr;
    widget_test::BeepCounter beeps;
};

// The edit allows two decimals by default here, so a third decimal digit is refused with one beep
// and the text is left as it was.
TEST_F(NumEditTest, TypingFillsDecimalsAndRefusesOneTooMany) {
    TypeFromEmpty("1234,56");
    EXPECT_EQ(edit->text(), "1234,56");
    EXPECT_EQ(edit->Value(), 1234.56L);
    EXPECT_EQ(beeps.Count(), 0);

    Type("7");
    EXPECT_EQ(edit->text(), "1234,56");
    EXPECT_EQ(beeps.Count(), 1);
}

TEST_F(NumEditTest, DigitInsideFullDecimalPartKeepsItsLength) {
    TypeFromEmpty("1234,56");
    // Position 5 is just after the comma in "1234,56". The 9 is inserted there and the last
    // decimal is dropped, so the decimals stay two long and the caret moves to 6. Backspace then
    // removes the 9, giving "1234,5" without a beep.
    edit->setCursorPosition(5);
    Type("9");
    EXPECT_EQ(edit->text(), "1234,95");
    EXPECT_EQ(edit->cursorPosition(), 6);

    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "1234,5");
    EXPECT_EQ(beeps.Count(), 0);
}

TEST_F(NumEditTest, CommaAndFullStopBothTypeTheLocaleSeparator) {
    TypeFromEmpty("12.5");
    EXPECT_EQ(edit->text(), "12,5");

    // The locale changes mid-test and the typed comma now becomes a full stop, so the separator is
    // taken from the locale at typing time.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TypeFromEmpty("12,5");
    EXPECT_EQ(edit->text(), "12.5");
    EXPECT_EQ(edit->Value(), 12.5L);
}

TEST_F(NumEditTest, SecondSeparatorMovesTheCaretBehindTheFirst) {
    TypeFromEmpty("12,5");
    // With the caret at 1 in "12,5", a second separator inserts nothing; the caret jumps to 3,
    // just behind the existing comma.
    edit->setCursorPosition(1);
    Type(".");
    EXPECT_EQ(edit->text(), "12,5");
    EXPECT_EQ(edit->cursorPosition(), 3);
}

TEST_F(NumEditTest, NewSeparatorCutsTheTextToTheDecimalsAllowed) {
    TypeFromEmpty("123456");
    // A comma typed after "12" in "123456" leaves four digits behind it, and only two are kept, so
    // "56" is lost.
    edit->setCursorPosition(2);
    Type(",");
    EXPECT_EQ(edit->text(), "12,34");
}

TEST_F(NumEditTest, NoDecimalsRefusesTheSeparator) {
    // With zero decimals the full stop is refused with a beep, and the 5 after it is still typed
    // as a digit.
    edit->setDecimals(0);
    TypeFromEmpty("12.5");
    EXPECT_EQ(edit->text(), "125");
    EXPECT_EQ(beeps.Count(), 1);
}

TEST_F(NumEditTest, MinusTogglesTheSignWhereverTheCaretIs) {
    TypeFromEmpty("12,5");
    // The minus goes in front wherever the caret is, and the caret shifts with the text: 2 becomes
    // 3, then returns to 2 when the sign is removed. Zero takes no sign. With the whole text
    // selected, the minus replaces it, leaving a lone sign that the next digit completes to -3.
    edit->setCursorPosition(2);
    Type("-");
    EXPECT_EQ(edit->text(), "-12,5");
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_EQ(edit->Value(), -12.5L);

    Type("-");
    EXPECT_EQ(edit->text(), "12,5");
    EXPECT_EQ(edit->cursorPosition(), 2);

    TypeFromEmpty("0");
    Type("-");
    EXPECT_EQ(edit->text(), "0");

    edit->setValue(7);
    edit->selectAll();
    Type("-");
    EXPECT_EQ(edit->text(), "-");
    Type("3");
    EXPECT_EQ(edit->Value(), -3);
}

TEST_F(NumEditTest, NothingTypedInFrontOfTheMinusSign) {
    // With the caret in front of the minus sign, a digit is refused with a beep, and the text
    // keeps setValue's two decimals, "-5,00".
    edit->setValue(-5);
    edit->setCursorPosition(0);
    Type("1");
    EXPECT_EQ(edit->text(), "-5,00");
    EXPECT_EQ(beeps.Count(), 1);
}

TEST_F(NumEditTest, LettersAreRefused) {
    // The letter a, the space and the letter b are each refused, three beeps in all.
    TypeFromEmpty("1a2 b");
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(beeps.Count(), 3);
}

TEST_F(NumEditTest, UnfocusedShowsGroupedValueAndFocusRestoresPlainText) {
    // While unfocused, the display groups thousands but text() stays plain, and grab checks that
    // this form paints into a non-null image. Clicking back in gives focus with the plain text
    // fully selected.
    edit->setDecimals(0);
    edit->setValue(12345);
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->DisplayText(), "12.345");
    EXPECT_EQ(edit->text(), "12345");
    const QImage shown = edit->grab().toImage();
    EXPECT_FALSE(shown.isNull());

    edit->setShowSeparator(false);
    EXPECT_EQ(edit->DisplayText(), "12345");

    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "12345");
    EXPECT_EQ(edit->selectedText(), "12345");
}

struct PasteCase {
    const char* clipboard;
    int decimals;
    const char* text;

    friend void PrintTo(const PasteCase& c, std::ostream* os) { *os << '"' << c.clipboard << '"'; }
};

class NumEditPasteTest : public NumEditTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(NumEditPasteTest, PastedTextBecomesANumber) {
    // Pasting over a full selection replaces the whole text with the number taken out of the
    // clipboard text, cut to the edit's decimals.
    edit->setDecimals(static_cast<std::uint8_t>(GetParam().decimals));
    QApplication::clipboard()->setText(QString::fromUtf8(GetParam().clipboard));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), GetParam().text);
}

// The currency sign and group separator are dropped, and letters are removed along with the minus
// that follows them. A leading minus is kept, and extra decimals are cut. With zero decimals the
// separator and decimal part both go, so "1.234,9" becomes 1234, not the rounded 1235.
INSTANTIATE_TEST_SUITE_P(Clipboard, NumEditPasteTest,
                         ::testing::Values(PasteCase{"R$ 1.234,56", 2, "1234,56"},
                                           PasteCase{"abc-12xyz", 2, "12"}, PasteCase{"-7,25", 2, "-7,25"},
                                           PasteCase{"1,23456", 2, "1,23"}, PasteCase{"1.234,9", 0, "1234"}));

TEST_F(NumEditTest, SwitchingWindowsKeepsTheTextBeingEdited) {
    // Leaving the window and coming back keeps the text, with the caret still at the end, position
    // 4.
    TypeFromEmpty("12,5");
    QWidget elsewhere;
    ASSERT_TRUE(widget_test::showActive(&elsewhere));
    EXPECT_EQ(edit->text(), "12,5");
    ASSERT_TRUE(widget_test::showActive(window.get()));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "12,5");
    EXPECT_EQ(edit->cursorPosition(), 4);
}

TEST_F(NumEditTest, ValueAndDecimalsRewriteTheText) {
    // setValue rewrites the text to the current decimals and selects it, and changing the decimals
    // rewrites the text again.
    edit->setValue(3.14159L);
    EXPECT_EQ(edit->text(), "3,14");
    EXPECT_EQ(edit->selectedText(), "3,14");
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), "3");
}

// Tab with 20 outside 1..10 keeps focus and selects the text. It calls OnOutOfRange once with the
// edit as sender and skips the exit handler. 10 equals the maximum and is accepted, so the next
// Tab moves on and fires the exit once.
TEST_F(NumEditTest, OutOfRangeKeepsTheFocusWithoutExit) {
    int exits = 0;
    int outOfRange = 0;
    ui::FieldExit::SetOnExit(edit, [&] { ++exits; });
    edit->OnOutOfRange = [&](QObject* sender) {
        EXPECT_EQ(sender, edit);
        ++outOfRange;
    };
    edit->setMinValue(1);
    edit->setMaxValue(10);
    edit->setValue(20);

    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "20,00");
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 0);

    edit->setValue(10);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(exits, 1);
}

// With no limits set, any value may leave. Once a maximum exists, a value above it holds the
// focus, and with no OnOutOfRange handler the refusal beeps instead.
TEST_F(NumEditTest, WithoutRangeOrHandlerTheFocusLeavesAndOutOfRangeBeeps) {
    edit->setValue(-99);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());

    edit->setMaxValue(5);
    edit->setFocus(Qt::TabFocusReason);
    edit->setValue(6);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(beeps.Count(), 1);
}

// Clicking the button would take focus from the edit, but with 6 above the maximum the focus stays
// and clicked is never emitted. Once the value is in range, the same click goes through.
TEST_F(NumEditTest, RefusedValueCancelsTheClickThatTookTheFocus) {
    QSignalSpy clicks(button, &QPushButton::clicked);
    edit->setMaxValue(5);
    edit->setValue(6);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(clicks.count(), 0);

    edit->setValue(4);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
