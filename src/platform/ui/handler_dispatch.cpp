#include "platform/ui/handler_dispatch.h"

#include "platform/ui/abort.h"
#include "platform/ui/message_box.h"

#include <QString>

#include <stdexcept>
#include <utility>

namespace ui {

namespace {

ExceptionHandler& installedHandler() {
    static ExceptionHandler handler;
    return handler;
}

void deliver(QObject* sender, const std::exception& error) noexcept {
    try {
        if (installedHandler()) {
            installedHandler()(sender, error);
            return;
        }
    } catch (...) {
        // The installed handler itself failed: the plain box below still tells the user.
    }
    HandlerDispatch::showPlainMessage(error);
}

} // namespace

bool HandlerDispatch::run(QObject* sender, const std::function<void()>& handler) noexcept {
    try {
        handler();
        return true;
    } catch (...) {
        handleException(sender, std::current_exception());
        return false;
    }
}

void HandlerDispatch::handleException(QObject* sender, std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const EAbort&) {
        // The silent abort: whoever threw it has already told the user.
    } catch (const std::exception& e) {
        deliver(sender, e);
    } catch (...) {
        deliver(sender, std::runtime_error("Exceção desconhecida."));
    }
}

ExceptionHandler HandlerDispatch::setExceptionHandler(ExceptionHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

void HandlerDispatch::showPlainMessage(const std::exception& error) noexcept {
    try {
        messageDlg(QString::fromUtf8(error.what()), MsgDlgType::Error, {MsgDlgBtn::OK});
    } catch (...) {
        // Nothing left that could tell the user; the event loop must go on.
    }
}

} // namespace ui
