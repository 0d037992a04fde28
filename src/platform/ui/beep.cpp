/*
 * Routes every beep through one replaceable static sink, using the system beep while it is empty;
 * setBeepSink swaps the sink.
 */
#include "platform/ui/beep.h"

#include <QApplication>

#include <utility>

namespace ui {

namespace {
std::function<void()>& beepSink() {
    static std::function<void()> sink;
    return sink;
}
} // namespace

void beep() {
    if (beepSink())
        beepSink()();
    else
        QApplication::beep();
}

std::function<void()> setBeepSink(std::function<void()> sink) {
    return std::exchange(beepSink(), std::move(sink));
}

} // namespace ui
