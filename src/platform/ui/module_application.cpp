#include "platform/ui/module_application.h"

#include <QApplication>
#include <QFont>

#include <stdexcept>

namespace ui {

namespace {

std::unique_ptr<ModuleApplication>& theInstance() {
    static std::unique_ptr<ModuleApplication> instance;
    return instance;
}

// The windows are laid out for "MS Sans Serif" and "Arial"; Liberation Sans has the same metrics.
void substituteWindowsFonts() {
    for (const char* family : {"MS Sans Serif", "Arial"})
        QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Liberation Sans"));
}

} // namespace

ModuleApplication& ModuleApplication::Initialize() {
    if (!theInstance())
        theInstance().reset(new ModuleApplication);
    return *theInstance();
}

ModuleApplication* ModuleApplication::Instance() {
    return theInstance().get();
}

void ModuleApplication::Destroy() {
    theInstance().reset();
}

ModuleApplication::ModuleApplication() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "varno";
        static char* argv[] = {name, nullptr};
        m_ownApplication = std::make_unique<QApplication>(argc, argv);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw std::runtime_error("O aplicativo hospedeiro não tem suporte a janelas.");
    }
    substituteWindowsFonts();
}

ModuleApplication::~ModuleApplication() {
    DestroyWindows();
    m_ownerWindow.reset();
    m_ownApplication.reset();
}

void ModuleApplication::CreateHandle() {
    if (m_ownerWindow)
        return;
    m_ownerWindow = std::make_unique<QWidget>();
    m_ownerWindow->setObjectName(QStringLiteral("varnoOwnerWindow"));
    m_ownerWindow->setAttribute(Qt::WA_DontShowOnScreen);
}

void ModuleApplication::SetExceptionHandler(ExceptionHandler handler) {
    HandlerDispatch::SetExceptionHandler(std::move(handler));
}

void ModuleApplication::Finalize() {
    HandlerDispatch::SetExceptionHandler({});
    m_finalized = true;
}

void ModuleApplication::Adopt(QWidget* window) {
    m_windows.emplace_back(window);
}

std::vector<QWidget*> ModuleApplication::Windows() const {
    std::vector<QWidget*> alive;
    for (const QPointer<QWidget>& window : m_windows) {
        if (window)
            alive.push_back(window.data());
    }
    return alive;
}

void ModuleApplication::DestroyWindows() {
    while (!m_windows.empty()) {
        QPointer<QWidget> window = m_windows.back();
        m_windows.pop_back();
        delete window.data();
    }
}

} // namespace ui
