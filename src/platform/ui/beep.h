#pragma once

#include <functional>

namespace ui {

// The system's default beep, used when a control refuses a key or a value.
void Beep();

// Replaces what Beep() does (tests count beeps with it); an empty function restores the system beep.
// Returns the previous sink.
std::function<void()> SetBeepSink(std::function<void()> sink);

} // namespace ui
