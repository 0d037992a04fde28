#pragma once

#include <functional>

namespace ui {

// The system's default beep, used when a control refuses a key or a value.
void beep();

// Replaces what beep() does (tests count beeps with it); an empty function restores the system beep.
// Returns the previous sink.
std::function<void()> setBeepSink(std::function<void()> sink);

} // namespace ui
