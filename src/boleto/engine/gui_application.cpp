/*
 * Creates one process-wide QGuiApplication on first need, on the off-screen platform when no
 * display is configured.
 */
#include "boleto/engine/gui_application.h"

#include <QGuiApplication>

#include <cstdlib>

namespace boleto {

void ensureGuiApplication() {
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Static, because Qt needs argc and argv to stay valid while the application lives.
    static int argc = 1;
    static char nome[] = "varno-boleto";
    static char* argv[] = {nome, nullptr};
    static QGuiApplication aplicacao(argc, argv);
}

} // namespace boleto
