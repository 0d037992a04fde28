#pragma once

#include <QString>

namespace ui {

// A run with nobody at the screen: the host's batch runs without a display. A window that would
// wait for a person (a message box, the error window, the inconsistency list) writes its text on
// standard error instead and is counted, so that the host can end with a failure status.
//
// The host and the module share the application object; the host switches the mode on through
// it before it loads the module, and reads the count back after the calls.
namespace unattended {

inline constexpr const char* kModeProperty = "varnoUnattended";
inline constexpr const char* kShownProperty = "varnoUnattendedWindowsShown";

bool active();
// Writes "title: text" on standard error and counts one window shown.
void report(const QString& title, const QString& text);

} // namespace unattended

} // namespace ui
