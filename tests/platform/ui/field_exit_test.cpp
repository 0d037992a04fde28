/*
 * Tests the on-exit check that FieldExit hangs on a line edit. The fixture shows a window with
 * that field, a second field and a button; the check counts its calls and aborts silently while
 * refuse is true, which is its starting value. The tests cover leaving by Tab, by clicking the
 * button, by a throwing check, by switching windows and through LeaveFocusedField.
 */
#include "platform/ui/field_exit.h"

#include "platform/ui/abort.h"
#include "platform/ui/handler_dispatch.h"
#include "widget_test_app.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

class FieldExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* widget :
             std::initializer_list<QWidget*>{field = new QLineEdit(&window), other = new QLineEdit(&window),
             button = new QPushButton(QStringLiteral("Ir"), &window)})
            layout->addWidget(widget);
        ui::FieldExit::SetOnExit(field, [this] {
            ++checks;
            if (refuse)
                ui::abortSilently();
        });
        // The window must really be active, or focus changes and key clicks would not reach the
        // field.
        ASSERT_TRUE(widget_test::showActive(&window));
        field->setFocus(Qt::OtherFocusReason);
    }

    QWidget window;
    QLineEdit* field;
    QLineEdit* other;
    QPushButton* button;
    int checks = 0;
    bool refuse = true;
};

TEST_F(FieldExitTest, RefusedValueKeepsTheFocusOnTab) {
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(checks, 1);

    refuse = false;
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(checks, 2);
}

TEST_F(FieldExitTest, RefusedValueCancelsTheClickThatTookTheFocus) {
    QSignalSpy clicks(button, &QPushButton::clicked);
    // Clicking the button tries to take the focus; the refused check keeps it on the field, and
    // the click is swallowed, so clicked is never emitted.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseClick(field, Qt::LeftButton);
    refuse = false;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(FieldExitTest, FailingCheckAlsoRefusesAndReachesTheErrorHandler) {
    int reported = 0;
    // The previous handler is saved and put back at the end, so later tests see the handler they
    // expect.
    const ui::ExceptionHandler previous =
        ui::HandlerDispatch::setExceptionHandler([&](QObject*, const std::exception&) { ++reported; });
    ui::FieldExit::SetOnExit(
        field, [] { throw std::runtime_error("ORA-03113: end-of-file on communication channel"); });
    QTest::keyClick(field, Qt::Key_Tab);
    // A check that throws counts as a refusal: the focus stays, and the exception goes once to the
    // installed handler.
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(reported, 1);
    ui::HandlerDispatch::setExceptionHandler(previous);
}

TEST_F(FieldExitTest, SwitchingWindowsIsNotLeavingTheField) {
    QWidget elsewhere;
    ASSERT_TRUE(widget_test::showActive(&elsewhere));
    // Activating another window moves the application focus but does not count as leaving the
    // field, so the check never runs.
    EXPECT_EQ(checks, 0);
}

TEST_F(FieldExitTest, LeaveFocusedFieldAbortsWhenRefused) {
    EXPECT_THROW(ui::FieldExit::LeaveFocusedField(&window), ui::EAbort);
    EXPECT_TRUE(field->hasFocus());

    refuse = false;
    EXPECT_NO_THROW(ui::FieldExit::LeaveFocusedField(&window));
    // Once the check passes, the focus is removed altogether; checks is 2 because both calls ran
    // the check.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(checks, 2);
}

} // namespace
