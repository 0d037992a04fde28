#include "platform/ui/beep.h"

#include <QApplication>

#include <utility>

namespace ui {

namespace {
std::function<void()>& Sink() {
    static std::function<void()> sink;
    return sink;
}
} // namespace

void Beep() {
    if (Sink())
        Sink()();
    else
        QApplication::beep();
}

std::function<void()> SetBeepSink(std::function<void()> sink) {
    return std::exchange(Sink(), std::move(sink));
}

} // namespace ui
