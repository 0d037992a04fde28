/*
 * Loads the report module with dlopen and resolves its three entry points, DBSync,
 * Ex_F_RResumoEmpenhoBancario and LibExit, by name. A missing file, a failed load or a missing
 * entry point raises UsageError, and the destructor unloads the library.
 */
#include "module_library.h"

#include "arguments.h"

#include <dlfcn.h>

#include <filesystem>

namespace varno::host {

namespace {
template <typename Function> Function entryPoint(void* library, const char* name, const std::string& path) {
    void* symbol = dlsym(library, name);
    if (!symbol) {
        // The constructor has not finished, so the destructor will not run; the library is closed
        // here instead.
        dlclose(library);
        throw UsageError("the module " + path + " has no entry point " + name);
    }
    return reinterpret_cast<Function>(symbol);
}
} // namespace

ModuleLibrary::ModuleLibrary(const std::string& path) {
    if (!std::filesystem::exists(path))
        throw UsageError("module not found: " + path + " (build it, or name it with --module PATH)");
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here rather than
    // on a later call.
    m_library = dlopen(std::filesystem::absolute(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        throw UsageError(std::string("cannot load the module: ") + dlerror());
    m_dbSync = entryPoint<DBSyncFunction>(m_library, "DBSync", path);
    m_showReport = entryPoint<ShowReportFunction>(m_library, "Ex_F_RResumoEmpenhoBancario", path);
    m_libExit = entryPoint<LibExitFunction>(m_library, "LibExit", path);
}

ModuleLibrary::~ModuleLibrary() {
    if (m_library)
        dlclose(m_library);
}

std::string ModuleLibrary::defaultPath() {
    std::error_code error;
    // On failure read_symlink leaves an empty path, and the module is then looked up by its bare
    // file name relative to the working directory.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return (executable.parent_path() / "Z93594_OD20252.so").string();
}

} // namespace varno::host
