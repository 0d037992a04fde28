#pragma once

#include <QWidget>

#include <functional>

// Shared by the window tests: the module's application object exists for the whole test program
// (it creates the QApplication, as it does inside a host without one).
namespace widget_test {

// Shows `window` and waits until it is the active window, so focus and keys reach it.
bool showActive(QWidget* window);

// Runs `action` on the next modal box that opens (after `trigger` has started it): the box is passed
// to `action`, which must close it. Returns false when no modal box opened.
bool onNextModal(const std::function<void()>& trigger, const std::function<void(QWidget* box)>& action);

// Counts ui::beep() calls while alive.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace widget_test
