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
// window made by CreateForm (or handed over with Adopt) is deleted, newest first, when the
// application object is destroyed, unless someone deleted it before.
//
// Life of the module, in the host's calls:
//   load        ModuleApplication::Initialize()          library-mode initialise
//   DBSync 1    Instance()->CreateHandle()               the hidden owner window
//   DBSync 2    Instance()->SetExceptionHandler(...)     e.g. the error window's Translate
//   LibExit     Instance()->Finalize()                   library-mode finalise
//   unload      ModuleApplication::Destroy()             windows, owner window, own QApplication
class ModuleApplication {
public:
    // Creates the process-wide instance (idempotent). Throws std::runtime_error when the process
    // runs a Qt application object without widgets.
    static ModuleApplication& Initialize();
    static ModuleApplication* Instance();
    static void Destroy();

    ~ModuleApplication();
    ModuleApplication(const ModuleApplication&) = delete;
    ModuleApplication& operator=(const ModuleApplication&) = delete;

    // Creates the hidden top-level window that stands for the module (idempotent).
    void CreateHandle();
    QWidget* OwnerWindow() const { return m_ownerWindow.get(); }

    // Installs the application-wide exception handler of every module window (see HandlerDispatch).
    void SetExceptionHandler(ExceptionHandler handler);

    // The library-mode finalise: the plain message box takes over from the installed exception
    // handler again, since whatever it pointed to is about to go.
    void Finalize();
    bool Finalized() const { return m_finalized; }

    // Creates a window owned by the application object.
    template <typename Window, typename... Args> Window* CreateForm(Args&&... args) {
        auto* window = new Window(std::forward<Args>(args)...);
        Adopt(window);
        return window;
    }
    void Adopt(QWidget* window);
    // The owned windows still alive, oldest first.
    std::vector<QWidget*> Windows() const;
    // Deletes every owned window, newest first.
    void DestroyWindows();

    // Whether the application object created the process's QApplication itself.
    bool OwnsQApplication() const { return m_ownApplication != nullptr; }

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
    ModuleApplication* application = ModuleApplication::Instance();
    return application ? application->CreateForm<Window>() : new Window;
}

} // namespace ui
