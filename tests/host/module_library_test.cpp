/*
 * Exercises the built module as a shared library, loaded the way the host loads it. An nm listing
 * checks that only the three entry points are exported, and LoadedModule dlopens the library and
 * resolves them by name. The other tests call DBSync with a host connection, open report windows
 * both modal and non-modal, and end with LibExit and dlclose. They then check that the report
 * windows are gone and that the host's connection is still open.
 */
#include "modal_watcher.h"
#include "platform/db/query.h"
#include "platform/oracle/server_clock.h"
#include "test_database.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

#include <QTest>

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// Runs nm over the library's dynamic table, keeping only defined symbols, and collects the third
// field of each line, the symbol name. Lines that do not split into three fields are skipped. If
// popen fails the loop never runs and the set comes back empty, so the export test fails on the
// comparison rather than crashing.
std::set<std::string> exportedSymbols(const std::string& library) {
    std::set<std::string> symbols;
    FILE* nm = popen(("nm -D --defined-only " + library).c_str(), "r");
    char line[512];
    while (nm && std::fgets(line, sizeof line, nm)) {
        // Each buffer is one byte wider than its width in the format below, for the terminator, so
        // an overlong field is cut instead of overflowing.
        char address[64], type[8], name[400];
        if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3)
            symbols.insert(name);
    }
    if (nm)
        pclose(nm);
    return symbols;
}

// The module loaded as the host loads it, with its three entry points.
struct LoadedModule {
    // Members initialise in declaration order, so the library is opened before the three lookups
    // below use it. When dlopen fails, symbol() returns null for every name.
    void* library = dlopen(VARNO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    void (*dbSync)(std::int32_t, void*, std::int32_t) =
        reinterpret_cast<void (*)(std::int32_t, void*, std::int32_t)>(symbol("DBSync"));
    void (*showReport)(std::int32_t, std::uint8_t) =
        reinterpret_cast<void (*)(std::int32_t, std::uint8_t)>(symbol("Ex_F_RResumoEmpenhoBancario"));
    void (*libExit)() = reinterpret_cast<void (*)()>(symbol("LibExit"));

    void* symbol(const char* name) const { return library ? dlsym(library, name) : nullptr; }
    // Checks only the three function pointers; a failed dlopen shows up here because each lookup
    // then returned null.
    bool loaded() const { return dbSync && showReport && libExit; }
};

// UnorderedElementsAre makes the match exact, so a fourth exported name or a missing one fails the
// test.
TEST(ModuleLibrary, ExportsExactlyTheThreeEntryPoints) {
    EXPECT_THAT(exportedSymbols(VARNO_MODULE_PATH),
                ::testing::UnorderedElementsAre("DBSync", "Ex_F_RResumoEmpenhoBancario", "LibExit"));
}

// The host's whole use of the module: load, DBSync, reports, LibExit, unload.
TEST(ModuleLibrary, WholeLifeThroughTheLoader) {
    varno::testing::TestDatabase database;
    database.installModuleSettings();
    auto host = varno::testing::openHostConnection(database);

    const LoadedModule module;
    ASSERT_TRUE(module.loaded()) << dlerror();
    // The binding copies the four members out of the const module; the library handle is kept so
    // that the test can dlclose it itself at the end.
    const auto [library, dbSync, showReport, libExit] = module;

    dbSync(-1, host->handle(), 12345); // the ignored arguments take any value
    // A zero second argument opens the window non-modal, so each call returns at once and leaves
    // one more visible report window: two calls, two windows.
    showReport(7, 0);
    showReport(7, 0);
    const auto windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(
                  windows.begin(), windows.end(),
                  [](QWidget* w) { return w->objectName() == "F_RResumoEmpenhoBancario" && w->isVisible(); }),
              2);

    // Any non-zero byte is modal: with the clocks ten hours apart the check refuses the window.
    oracle::ServerClock::instance().setOffset(std::chrono::hours(10));
    QString warning;
    {
        // The watcher closes every modal that appears so that the modal call can return, and keeps
        // the message box text for the check below. Leaving the block drops the watcher before the
        // clock offset is reset.
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                warning = box->text();
            modal->close();
        });
        showReport(0, 2);
    }
    oracle::ServerClock::instance().setOffset({});
    EXPECT_EQ(warning, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));

    // LibExit comes before dlclose. The test expects dlclose to succeed, no report window to
    // outlive the module, and the host's own connection to stay open.
    libExit();
    EXPECT_EQ(dlclose(library), 0);
    EXPECT_TRUE(host->connected());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_NE(window->objectName(), "F_RResumoEmpenhoBancario") << "windows go with the module";
}

// The online accounting refuses the window's first query while it opens: the inconsistencies are
// listed, and then the window is whole and runs the report.
TEST(ModuleLibrary, TheReportWindowOpensWholeAfterTheOnlineAccountingFailed) {
    varno::testing::TestDatabase database(300);
    database.installModuleSettings();
    auto host = varno::testing::openHostConnection(database);
    const LoadedModule module;
    ASSERT_TRUE(module.loaded()) << dlerror();
    const auto [library, dbSync, showReport, libExit] = module;
    dbSync(0, host->handle(), 0);
    {
        // Runs the online accounting's schedule procedure through the host connection before any
        // window opens; this is what the test relies on to make the window's first query be
        // refused.
        db::Query schedule;
        schedule.setDatabaseName("HOST");
        schedule.setSql({"BEGIN VARNO_FIS.PKG_CONTABILIZACAO_ONLINE.AGENDA; END;"});
        schedule.execSQL();
    }

    QStringList shown;
    {
        ModalWatcher watcher([&](QWidget* modal) {
            shown << modal->objectName();
            modal->close();
        });
        showReport(0, 0);
        // The wait lets queued events run for 50 ms while the watcher is still installed, so a
        // dialog posted after showReport returns is still caught.
        QTest::qWait(50);
    }
    // Only the inconsistency list appears; no error window follows it.
    EXPECT_EQ(shown, QStringList{"F_ProcessarContabilizacaoInconsistencia"});

    // The loop does not stop at the first match, so the last visible report window in the list is
    // taken.
    QWidget* window = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets())
        if (candidate->objectName() == "F_RResumoEmpenhoBancario" && candidate->isVisible())
            window = candidate;
    ASSERT_NE(window, nullptr);
    auto* companies = window->findChild<QComboBox*>("DBLookupComboBox1");
    // More than one entry shows that the company lookup was filled despite the refused first
    // query.
    EXPECT_GT(companies->count(), 1) << "companies listed";
    EXPECT_FALSE(companies->currentText().isEmpty());
    EXPECT_FALSE(window->findChild<QLineEdit*>("VeraduDateTimeEdit3")->text().trimmed().isEmpty())
        << "Data Base set";

    // A preview of the run shows pages, and no error.
    window->findChild<QLineEdit*>("VeraduDateTimeEdit1")->setText("01/01/2025");
    window->findChild<QLineEdit*>("VeraduDateTimeEdit2")->setText("31/12/2025");
    shown.clear();
    {
        ModalWatcher watcher([&](QWidget* modal) {
            shown << modal->objectName();
            // Closing is delayed 300 ms so the preview stays open for a while; giving modal as the
            // timer's context drops the close if the preview is destroyed first.
            QTimer::singleShot(300, modal, &QWidget::close);
        });
        window->findChild<QToolButton*>("B_Visualiza")->click();
    }
    // Only the preview appears; an error window during the run would add a second name.
    EXPECT_EQ(shown, QStringList{"F_Preview"});

    // Here only dlclose's success is checked after LibExit, not the windows left over.
    libExit();
    EXPECT_EQ(dlclose(library), 0);
}

} // namespace
