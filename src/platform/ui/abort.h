#pragma once

#include <exception>

namespace ui {

// The silent abort: ends the current action without any message. The handler dispatcher drops it;
// a field check throws it after showing its own message box to refuse a value.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void abortSilently();

} // namespace ui
