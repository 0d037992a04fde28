/*
 * Registers a gtest environment so the module application is initialized before the first test and
 * destroyed after the last one. Helpers show a window and wait until it is active, act once on the
 * next modal widget through a polling timer, and count beeps by replacing the beep sink for the
 * counter's lifetime.
 */
#include "widget_test_app.h"

#include "platform/ui/beep.h"
#include "platform/ui/module_application.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace widget_test {

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::ModuleApplication::initialize(); }
    void TearDown() override { ui::ModuleApplication::destroy(); }
};

// gtest takes ownership of the environment.
[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

bool onNextModal(const std::function<void()>& trigger, const std::function<void(QWidget* box)>& action) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    // A timer is needed because trigger may block in the modal box's own event loop, where the
    // timer keeps firing. seen makes action run once only.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget(); box && !seen) {
            seen = true;
            poll.stop();
            action(box);
        }
    });
    poll.start();
    trigger();
    poll.stop();
    return seen;
}

BeepCounter::BeepCounter() {
    ui::setBeepSink([this] { ++m_count; });
}

BeepCounter::~BeepCounter() {
    // An empty sink undoes the redirection when the counter goes.
    ui::setBeepSink({});
}

} // namespace widget_test
