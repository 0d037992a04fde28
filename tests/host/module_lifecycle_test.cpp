/*
 * Tests the module's lifecycle functions called directly in this process. These cover
 * clocksAgree's three-hour tolerance, moduleLoad creating the shared windows and data module, and
 * moduleDBSync binding the host session. They also cover moduleShowReport in modal and non-modal
 * form, and moduleLibExit and moduleUnload freeing objects in a fixed order. The fixture shares
 * one test database across the suite, and for each test it installs settings, opens a host
 * connection and loads the module. TearDown resets the server clock offset and undoes the load,
 * calling moduleLibExit only while DataModule_Library still exists.
 */
#include "host/module_lifecycle.h"

#include "data/data_module.h"
#include "forms/error/erro.h"
#include "lookup/search/pesquisa_global.h"
#include "lookup/search/pesquisa_global5_report.h"
#include "modal_watcher.h"
#include "platform/db/format_settings.h"
#include "platform/oracle/server_clock.h"
#include "platform/ui/module_application.h"
#include "report/resumo_empenho_bancario.h"
#include "test_database.h"

#include <QLabel>
#include <QMessageBox>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using namespace varno;

// Times are in days, as minute = 1/1440 shows, so ±0.125 is ±3 hours. The exact limit agrees in
// both directions, and so does one minute inside it. One minute beyond it does not: 0.125 + minute
// and -0.125 - minute are refused, and ten hours is far outside.
TEST(ClockCheck, ThreeHoursApartIsTheLimit) {
    const double local = 45000.5;
    const double minute = 1.0 / 1440.0;
    struct Case {
        double serverMinusLocal;
        bool agree;
    };
    const Case cases[] = {
        {0.125 - minute, true},  {-0.125 - minute, false}, {0.125, true},      {-0.125, true},
        {0.125 + minute, false}, {-0.125 + minute, true},  {10.0 / 24, false},
    };
    // The streamed offset in minutes names a failing case, for example 181 for 0.125 + minute.
    for (const Case& c : cases)
        EXPECT_EQ(clocksAgree(local + c.serverMinusLocal, local), c.agree)
            << c.serverMinusLocal * 1440 << " min";
}

// The module's whole life in one process, as the host drives it.
class ModuleLifecycleTest : public ::testing::Test {
protected:
    // One database serves the whole suite, created before the first test and deleted after the
    // last; each test still reinstalls the module settings in SetUp.
    static void SetUpTestSuite() { database = new varno::testing::TestDatabase(); }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override {
        database->installModuleSettings();
        host = varno::testing::openHostConnection(*database);
        moduleLoad();
    }
    // The offset is cleared first so that a clock test cannot leak into the next one.
    // DataModule_Library is null after moduleLibExit, so a test that already exited is not exited
    // twice, while moduleUnload runs every time.
    void TearDown() override {
        oracle::ServerClock::instance().setOffset({});
        if (DataModule_Library)
            moduleLibExit();
        moduleUnload();
    }

    static varno::testing::TestDatabase* database;
    std::unique_ptr<db::Database> host;
};
varno::testing::TestDatabase* ModuleLifecycleTest::database = nullptr;

// Lists the module application's windows by object name, in the order windows() gives them.
std::vector<std::string> windowNames() {
    std::vector<std::string> names;
    for (QWidget* window : ui::ModuleApplication::instance()->windows())
        names.push_back(window->objectName().toStdString());
    return names;
}

TEST_F(ModuleLifecycleTest, LoadCreatesTheSharedObjectsInOrderWithoutTouchingTheDatabase) {
    // Loading alone creates these five windows in this order, leaves the data module's connection
    // closed, sets the short date format and shows nothing.
    EXPECT_THAT(windowNames(), ElementsAre("F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                           "F_PesquisaGlobal5Report", "F_Erro"));
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_FALSE(DataModule_Library->Database1.connected());
    EXPECT_EQ(db::formatSettings().shortDateFormat, "dd/mm/yyyy");
    for (QWidget* window : ui::ModuleApplication::instance()->windows())
        EXPECT_FALSE(window->isVisible());
}

TEST_F(ModuleLifecycleTest, LibExitFreesInOrderAndUnloadTakesTheRest) {
    std::vector<std::string> freed;
    auto watch = [&](QObject* object, const char* name) {
        // Records each object's name as its destroyed signal fires, so freed ends up holding the
        // order of destruction.
        QObject::connect(object, &QObject::destroyed, [&freed, name] { freed.push_back(name); });
    };
    watch(F_PesquisaGlobal, "F_PesquisaGlobal");
    watch(F_PesquisaGlobal2, "F_PesquisaGlobal2");
    watch(F_PesquisaGlobal5, "F_PesquisaGlobal5");
    watch(F_PesquisaGlobal5Report, "F_PesquisaGlobal5Report");
    watch(F_Erro, "F_Erro");
    watch(DataModule_Library, "DataModule_Library");

    moduleDBSync(host->handle());
    moduleLibExit();
    // LibExit destroys these five in this order but leaves F_PesquisaGlobal5Report alive; the
    // globals of the freed objects are null afterwards.
    EXPECT_THAT(freed, ElementsAre("F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_Erro",
                                   "DataModule_Library"));
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_NE(F_PesquisaGlobal5Report, nullptr);
    EXPECT_TRUE(host->connected()) << "the host's connection stays open";

    // Unload destroys the remaining search-report window, so it is the last name recorded.
    moduleUnload();
    EXPECT_EQ(freed.back(), "F_PesquisaGlobal5Report");
    // Loading again gives TearDown a loaded module, and since the data module exists again,
    // TearDown also calls moduleLibExit.
    moduleLoad(); // for TearDown
}

TEST_F(ModuleLifecycleTest, DBSyncBindsTheHostSession) {
    moduleDBSync(host->handle());
    // After DBSync the data module works on the host's own session handle, and an owner window is
    // set.
    EXPECT_EQ(DataModule_Library->Database1.handle(), host->handle());
    EXPECT_NE(ui::ModuleApplication::instance()->ownerWindow(), nullptr);
}

struct ModalCase {
    int offsetMinutes;
    bool windowShown;
};

class ModalReportTest : public ModuleLifecycleTest, public ::testing::WithParamInterface<ModalCase> {};

// Each case sets the server clock that many minutes away from local time and opens the report
// modal. Inside three hours the report window shows and there is no warning. Beyond it the message
// box appears instead and the window never shows. Either way the window's global is null once the
// call returns.
TEST_P(ModalReportTest, ClockCheckGuardsTheModalWindow) {
    moduleDBSync(host->handle());
    oracle::ServerClock::instance().setOffset(std::chrono::minutes(GetParam().offsetMinutes));
    QString warning;
    bool reportShown = false;
    ModalWatcher watcher([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            warning = box->text();
            box->accept();
        } else if (modal->objectName() == "F_RResumoEmpenhoBancario") {
            reportShown = true;
            modal->close();
        }
    });
    moduleShowReport(true);
    EXPECT_EQ(reportShown, GetParam().windowShown);
    EXPECT_EQ(warning.isEmpty(), GetParam().windowShown);
    if (!GetParam().windowShown) {
        EXPECT_EQ(warning, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    }
    EXPECT_EQ(F_RResumoEmpenhoBancario, nullptr) << "the modal window is freed before the call returns";
}

// 179 and 181 minutes sit just either side of the 180-minute limit, in both directions.
INSTANTIATE_TEST_SUITE_P(ServerClock, ModalReportTest,
                         ::testing::Values(ModalCase{179, true}, ModalCase{-179, true}, ModalCase{181, false},
                                           ModalCase{-181, false}));

// Even with a ten-hour offset the non-modal windows open, and the watcher sees no modal at all.
// Each call makes a new window, and the global points at the latest one.
TEST_F(ModuleLifecycleTest, NonModalWindowsSkipTheClockAndStayAlive) {
    moduleDBSync(host->handle());
    oracle::ServerClock::instance().setOffset(std::chrono::hours(10));
    ModalWatcher watcher([](QWidget* modal) { modal->close(); });
    moduleShowReport(false);
    TF_RResumoEmpenhoBancario* first = F_RResumoEmpenhoBancario;
    moduleShowReport(false);
    TF_RResumoEmpenhoBancario* second = F_RResumoEmpenhoBancario;
    QApplication::processEvents();
    EXPECT_EQ(watcher.count(), 0);
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    // Closing the first window hides it rather than destroying it, so the module still lists a
    // report window.
    first->close();
    QApplication::processEvents();
    EXPECT_THAT(windowNames(), ::testing::Contains("F_RResumoEmpenhoBancario")) << "closing only hides it";
}

} // namespace
