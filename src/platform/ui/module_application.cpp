/*
 * Keeps one ModuleApplication in a static unique_ptr that initialize creates and destroy releases.
 * Construction reuses the host's QApplication when it supports widgets, makes its own when none
 * exists, and throws for a core-only one. Owned windows are tracked through QPointer, so windows
 * deleted elsewhere drop out. Destruction deletes the surviving windows, then the owner window,
 * then the owned QApplication, which must outlive every widget.
 */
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

ModuleApplication& ModuleApplication::initialize() {
    if (!theInstance())
        theInstance().reset(new ModuleApplication);
    return *theInstance();
}

ModuleApplication* ModuleApplication::instance() {
    return theInstance().get();
}

void ModuleApplication::destroy() {
    theInstance().reset();
}

ModuleApplication::ModuleApplication() {
    // argc and argv are static because QApplication keeps referring to them for its whole life.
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
    destroyWindows();
    m_ownerWindow.reset();
    m_ownApplication.reset();
}

void ModuleApplication::createHandle() {
    if (m_ownerWindow)
        return;
    m_ownerWindow = std::make_unique<QWidget>();
    m_ownerWindow->setObjectName(QStringLiteral("varnoOwnerWindow"));
    m_ownerWindow->setAttribute(Qt::WA_DontShowOnScreen);
}

void ModuleApplication::setExceptionHandler(ExceptionHandler handler) {
    HandlerDispatch::setExceptionHandler(std::move(handler));
}

void ModuleApplication::finalize() {
    HandlerDispatch::setExceptionHandler({});
    m_finalized = true;
}

void ModuleApplication::adopt(QWidget* window) {
    m_windows.emplace_back(window);
}

std::vector<QWidget*> ModuleApplication::windows() const {
    // Skips entries whose windows were deleted elsewhere; their null entries stay in the list
    // until destroyWindows.
    std::vector<QWidget*> alive;
    for (const QPointer<QWidget>& window : m_windows) {
        if (window)
            alive.push_back(window.data());
    }
    return alive;
}

void ModuleApplication::destroyWindows() {
    while (!m_windows.empty()) {
        // The entry leaves the list before its delete, newest first; a window deleted elsewhere is
        // a null QPointer, and deleting null does nothing.
        QPointer<QWidget> window = m_windows.back();
        m_windows.pop_back();
        delete window.data();
    }
}

} // namespace ui
