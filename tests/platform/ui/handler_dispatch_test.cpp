/*
 * Tests HandlerDispatch::run and bindHandler. run returns true only when the callable finishes;
 * abortSilently makes it return false with nothing reported, while any other exception goes to the
 * installed handler together with the sender. With no handler, or with a handler that itself
 * throws, a plain message box appears instead. Record installs a handler that collects senders and
 * messages, and TearDown installs an empty one, so each test starts with the message-box
 * behaviour.
 */
#include "platform/ui/handler_dispatch.h"

#include "platform/ui/abort.h"
#include "widget_test_app.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class HandlerDispatchTest : public ::testing::Test {
protected:
    void TearDown() override { ui::HandlerDispatch::setExceptionHandler({}); }

    void Record() {
        ui::HandlerDispatch::setExceptionHandler([this](QObject* sender, const std::exception& error) {
            senders.push_back(sender);
            messages.push_back(error.what());
        });
    }

    std::vector<QObject*> senders;
    std::vector<std::string> messages;
};

TEST_F(HandlerDispatchTest, AbortIsSilentAndOtherErrorsReachTheInstalledHandler) {
    Record();
    QObject sender;
    EXPECT_TRUE(ui::HandlerDispatch::run(&sender, [] {}));
    EXPECT_FALSE(ui::HandlerDispatch::run(&sender, [] { ui::abortSilently(); }));
    EXPECT_TRUE(messages.empty());

    EXPECT_FALSE(ui::HandlerDispatch::run(
        &sender, [] { throw std::runtime_error("ORA-00942: table or view does not exist"); }));
    // An exception that is not a std::exception still reaches the handler, with the fixed text
    // "Exceção desconhecida.".
    EXPECT_FALSE(ui::HandlerDispatch::run(&sender, [] { throw 42; }));
    EXPECT_EQ(messages,
              (std::vector<std::string>{"ORA-00942: table or view does not exist", "Exceção desconhecida."}));
    EXPECT_EQ(senders, (std::vector<QObject*>{&sender, &sender}));
}

TEST_F(HandlerDispatchTest, ThrowingClickHandlerLeavesTheWindowUsable) {
    Record();
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Executar"), &window);
    (new QVBoxLayout(&window))->addWidget(button);
    int runs = 0;
    // The reported sender is the button, not the window passed as the third argument. The first
    // run throws; the second click still runs, which shows the connection outlives the exception.
    ui::bindHandler(button, &QPushButton::clicked, &window, [&] {
        if (++runs == 1)
            throw std::logic_error("falhou");
    });
    ASSERT_TRUE(widget_test::showActive(&window));

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(messages, std::vector<std::string>{"falhou"});
    EXPECT_EQ(senders, std::vector<QObject*>{button});
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(HandlerDispatchTest, PlainMessageBoxUntilAHandlerIsInstalled) {
    QString shown;
    // onNextModal runs the first callable and hands the next modal window to the second. Pressing
    // Escape closes the box so run can return; the label is found by the object name Qt gives it
    // inside a message box.
    const bool opened = widget_test::onNextModal(
        [] { ui::HandlerDispatch::run(nullptr, [] { throw std::runtime_error("Conexão perdida"); }); },
        [&](QWidget* box) {
            shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            EXPECT_EQ(box->windowTitle(), "Error");
            QTest::keyClick(box, Qt::Key_Escape);
        });
    EXPECT_TRUE(opened);
    EXPECT_EQ(shown, QString::fromUtf8("Conexão perdida"));
}

TEST_F(HandlerDispatchTest, FailingHandlerFallsBackToThePlainMessageBox) {
    ui::HandlerDispatch::setExceptionHandler(
        [](QObject*, const std::exception&) { throw std::runtime_error("the error window itself failed"); });
    const bool opened = widget_test::onNextModal(
        [] { ui::HandlerDispatch::run(nullptr, [] { throw std::runtime_error("primeiro erro"); }); },
        [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_TRUE(opened);
}

} // namespace
