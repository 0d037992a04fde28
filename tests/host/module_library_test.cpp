#include "modal_watcher.h"
#include "platform/oracle/server_clock.h"
#include "test_database.h"

#include <QMessageBox>

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

std::set<std::string> exportedSymbols(const std::string& library)
{
    std::set<std::string> symbols;
    FILE* nm = popen(("nm -D --defined-only " + library).c_str(), "r");
    char line[512];
    while (nm && std::fgets(line, sizeof line, nm)) {
        char address[64], type[8], name[400];
        if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3)
            symbols.insert(name);
    }
    if (nm)
        pclose(nm);
    return symbols;
}

TEST(ModuleLibrary, ExportsExactlyTheThreeEntryPoints)
{
    EXPECT_THAT(exportedSymbols(VARNO_MODULE_PATH),
                ::testing::UnorderedElementsAre("DBSync", "Ex_F_RResumoEmpenhoBancario", "LibExit"));
}

// The host's whole use of the module: load, DBSync, reports, LibExit, unload.
TEST(ModuleLibrary, WholeLifeThroughTheLoader)
{
    varno::testing::TestDatabase database;
    database.installModuleSettings();
    auto host = varno::testing::openHostConnection(database);

    void* library = dlopen(VARNO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<void (*)(std::int32_t, void*, std::int32_t)>(dlsym(library, "DBSync"));
    auto showReport =
        reinterpret_cast<void (*)(std::int32_t, std::uint8_t)>(dlsym(library, "Ex_F_RResumoEmpenhoBancario"));
    auto libExit = reinterpret_cast<void (*)()>(dlsym(library, "LibExit"));
    ASSERT_TRUE(dbSync && showReport && libExit);

    dbSync(-1, host->handle(), 12345); // the ignored arguments take any value
    showReport(7, 0);
    showReport(7, 0);
    const auto windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return w->objectName() == "F_RResumoEmpenhoBancario" && w->isVisible(); }),
              2);

    // Any non-zero byte is modal: with the clocks ten hours apart the check refuses the window.
    oracle::ServerClock::instance().setOffset(std::chrono::hours(10));
    QString warning;
    {
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                warning = box->text();
            modal->close();
        });
        showReport(0, 2);
    }
    oracle::ServerClock::instance().setOffset({});
    EXPECT_EQ(warning, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));

    libExit();
    EXPECT_EQ(dlclose(library), 0);
    EXPECT_TRUE(host->connected());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_NE(window->objectName(), "F_RResumoEmpenhoBancario") << "windows go with the module";
}

} // namespace
