#pragma once

#include <QObject>

#include <exception>
#include <functional>

namespace ui {

// What the module does with an exception that escapes an event handler: `sender` is the object whose
// event ran the handler (may be null), `error` the exception. Exceptions that are not std::exception
// arrive as a std::runtime_error carrying "Exceção desconhecida.".
using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;

// Every event handler of every module window runs through this dispatcher, so that no C++ exception
// ever crosses Qt's event dispatch:
//  - ui::EAbort (the silent abort) ends the handler without a message;
//  - any other exception goes to the application-wide exception handler: a plain error message box
//    until the module installs its own (the error window's Translate once DBSync has run).
class HandlerDispatch {
public:
    // Runs `handler`; returns true when it ended normally, false when it threw (aborted or failed).
    static bool run(QObject* sender, const std::function<void()>& handler) noexcept;

    // Routes an exception caught elsewhere to the application-wide handler, as run does.
    static void handleException(QObject* sender, std::exception_ptr error) noexcept;

    // Installs the application-wide handler; an empty function restores the plain message box.
    // Returns the previous handler.
    static ExceptionHandler setExceptionHandler(ExceptionHandler handler);

    // The plain message box shown while no other handler is installed (and when the installed one fails).
    static void showPlainMessage(const std::exception& error) noexcept;
};

// Connects `signal` of `sender` so that `handler` runs through the dispatcher, with `sender` as the
// event's sender. `context` ends the connection when it is destroyed (normally the window).
template <typename Sender, typename Signal>
QMetaObject::Connection bindHandler(Sender* sender, Signal signal, QObject* context,
                                    std::function<void()> handler) {
    return QObject::connect(sender, signal, context, [sender, handler = std::move(handler)] {
        HandlerDispatch::run(sender, handler);
    });
}

} // namespace ui
