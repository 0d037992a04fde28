#pragma once

#include <cstdint>
#include <string>

namespace varno::host {

// The report module loaded into the host's process, with its three entry points.
class ModuleLibrary {
public:
    // Loads the module from path; raises UsageError with the loader's message on failure.
    explicit ModuleLibrary(const std::string& path);
    ~ModuleLibrary(); // unloads
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    void DBSync(void* sessionHandle) const { m_dbSync(0, sessionHandle, 0); }
    void Ex_F_RResumoEmpenhoBancario(bool modal) const { m_showReport(0, modal ? 1 : 0); }
    void LibExit() const { m_libExit(); }

    // The module beside the host's executable.
    static std::string defaultPath();

private:
    using DBSyncFunction = void (*)(std::int32_t, void*, std::int32_t);
    using ShowReportFunction = void (*)(std::int32_t, std::uint8_t);
    using LibExitFunction = void (*)();

    void* m_library = nullptr;
    DBSyncFunction m_dbSync = nullptr;
    ShowReportFunction m_showReport = nullptr;
    LibExitFunction m_libExit = nullptr;
};

} // namespace varno::host
