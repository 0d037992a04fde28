#pragma once

#include "platform/ui/handler_dispatch.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QApplication;

namespace ui {

// The module's application object in library mode. It uses the host's QApplication when the host has
// one, else creates its own and destroys it again with itself. It owns the module's windows: each
// window made by createForm (or handed over with adopt) is deleted, newest first, when the
// application object is destroyed, unless someone deleted it before.
//
// Life of the module, in the host's calls:
//   load        ModuleApplication::initialize()          library-mode initialise
//   DBSync 1    instance()->createHandle()               the hidden owner window
//   DBSync 2    instance()->setExceptionHandler(...)     e.g. the error window's Translate
//   LibExit     instance()->finalize()                   library-mode finalise
//   unload      ModuleApplication::destroy()             windows, owner window, own QApplication
class ModuleApplication {
public:
    // Creates the process-wide instance (idempotent). Throws std::runtime_error when the process
    // runs a Qt application object without widgets.
    static ModuleApplication& initialize();
    static ModuleApplication* instance();
    static void destroy();

    ~ModuleApplication();
    ModuleApplication(const ModuleApplication&) = delete;
    ModuleApplication& operator=(const ModuleApplication&) = delete;

    // Creates the hidden top-level window that stands for the module (idempotent).
    void createHandle();
    QWidget* ownerWindow() const { return m_ownerWindow.get(); }

    // Installs the application-wide exception handler of every module window (see HandlerDispatch).
    void setExceptionHandler(ExceptionHandler handler);

    // The library-mode finalise: the plain message box takes over from the installed exception
    // handler again, since whatever it pointed to is about to go.
    void finalize();
    bool finalized() const { return m_finalized; }

    // Creates a window owned by the application object.
    template <typename Window, typename... Args> Window* createForm(Args&&... args) {
        auto* window = new Window(std::forward<Args>(args)...);
        adopt(window);
        return window;
    }
    void adopt(QWidget* window);
    // The owned windows still alive, oldest first.
    std::vector<QWidget*> windows() const;
    // Deletes every owned window, newest first.
    void destroyWindows();

    // Whether the application object created the process's QApplication itself.
    bool ownsQApplication() const { return m_ownApplication != nullptr; }

private:
    ModuleApplication();

    std::unique_ptr<QApplication> m_ownApplication;
    std::unique_ptr<QWidget> m_ownerWindow;
    std::vector<QPointer<QWidget>> m_windows;
    bool m_finalized = false;
};

// Creates a window through the module's application object, or as a window of no owner where there is
// no such object (a window used on its own, as in tests).
template <typename Window> Window* createModuleForm() {
    ModuleApplication* application = ModuleApplication::instance();
    return application ? application->createForm<Window>() : new Window;
}

} // namespace ui
