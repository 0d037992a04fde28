// The three entry points the host calls, and the library's load and unload.

#include "host/module_lifecycle.h"

#include <cstdint>

namespace {

// The module's start-up when the library is mapped, and its end when it is unmapped. The end
// runs from the library's finaliser, before the library's static objects are destroyed, so the
// objects it releases are all still there.
__attribute__((constructor)) void libraryLoaded() {
    varno::moduleLoad();
}
__attribute__((destructor)) void libraryUnloaded() {
    varno::moduleUnload();
}

} // namespace

#define VARNO_EXPORT extern "C" __attribute__((visibility("default")))

VARNO_EXPORT void DBSync(std::int32_t, void* sessionHandle, std::int32_t) {
    varno::moduleDBSync(static_cast<db::Handle>(sessionHandle));
}

VARNO_EXPORT void Ex_F_RResumoEmpenhoBancario(std::int32_t, std::uint8_t modal) {
    varno::moduleShowReport(modal != 0);
}

VARNO_EXPORT void LibExit() {
    varno::moduleLibExit();
}
