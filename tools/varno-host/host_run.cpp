/*
 * Runs the host against one database. It reads and checks the options, picks the given database or
 * creates the demo one, and points Qt and the module at the deployment's settings. It then opens
 * the host's session, hands it to the module with DBSync and shows the report. With a display the
 * report is reached through HostWindow, or opened modal at once with --modal; without one it is
 * opened non-modal and the event loop is never entered. The exit status comes from the unattended
 * "shown" property the module sets.
 */
#include "host_run.h"

#include "arguments.h"
#include "deployment.h"
#include "host_connection.h"
#include "host_window.h"
#include "module_library.h"
#include "platform/ui/unattended.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace varno::host {

namespace {

// An explicit offscreen platform counts as no display even when DISPLAY or WAYLAND_DISPLAY is set,
// and an empty variable counts as unset.
bool hasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) == "offscreen")
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// A named database must already exist. Without --db the demo database is created on first use with
// 5000 movements and seed 1, the same defaults demo-db uses.
std::string databaseOrDemo(const std::optional<std::string>& given) {
    if (given) {
        if (!std::filesystem::exists(*given))
            throw UsageError("cannot open the database " + *given + ": no such file");
        return *given;
    }
    const std::string demo = defaultDemoDatabasePath();
    if (!std::filesystem::exists(demo)) {
        std::printf("creating the demo database %s\n", demo.c_str());
        createDemoDeployment(demo, 5000, 1);
    }
    return demo;
}

} // namespace

int runHost(Arguments& arguments, int argc, char** argv) {
    const std::optional<std::string> givenDatabase = arguments.takeValue("--db");
    const std::string modulePath = arguments.takeValue("--module").value_or(ModuleLibrary::defaultPath());
    const int language = arguments.takeInt("--language", 1);
    const int company = arguments.takeInt("--company", "--empresa", 1);
    const bool forceModal = arguments.takeFlag("--modal");
    const bool forceNonModal = arguments.takeFlag("--non-modal");
    const bool onlineAccounting = arguments.takeFlag("--ctb-online");
    // Every option is taken before this call, so a leftover or misspelt argument is refused before
    // anything is checked or created.
    arguments.expectEmpty();
    if (forceModal && forceNonModal)
        throw UsageError("--modal and --non-modal exclude each other");
    if (language < 1 || language > 3)
        throw UsageError("--language takes 1 (Portuguese), 2 (Spanish) or 3 (English), not " +
                         std::to_string(language));
    if (company < 1)
        throw UsageError("--company takes the code of the session's company (1 or more), not " +
                         std::to_string(company));

    const bool display = hasDisplay();
    if (forceModal && !display)
        throw UsageError("--modal needs a display: a modal window waits for a person");
    if (onlineAccounting && !display)
        throw UsageError("--ctb-online needs a display: the inconsistency window waits for a person");
    // Only a run that will go ahead creates the demo database.
    const std::string database = databaseOrDemo(givenDatabase);
    // Set before QApplication is built, since Qt reads the platform from the environment when the
    // application starts.
    if (!display)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The deployment decides where the module finds its settings.
    setenv("VARNO_MODULE_SETTINGS", settingsPathFor(database).c_str(), 1);

    // Must come before QApplication, which is where Qt would look for the runtime folder.
    provideRuntimeDirectory();
    QApplication application(argc, argv);
    // Without a display nobody can answer a window: the module writes their texts on standard error.
    application.setProperty(ui::unattended::kModeProperty, !display);
    const ModuleSettings settings = deploymentSettings(database);
    HostConnection connection(settings, company);
    // These rows get positions 1 to 4 in this order; the report command writes only the first two.
    connection.writeSessionRows({{"LANGUAGE", std::to_string(language)},
                                 {"DEFAULT COMPANY", std::to_string(company)},
                                 {"SERVER NAME", settings.serverName},
                                 {"USER NAME", settings.userName}});

    ModuleLibrary module(modulePath);
    // The module receives the handle of the connection opened above, so it works in the session
    // the rows were just written to.
    module.DBSync(connection.handle());
    std::printf("DBSync: session handed over (%s, company %d, language %d)\n", database.c_str(), company,
                language);
    if (onlineAccounting) {
        // Scheduled only after DBSync, so it lands on the session the module now shares; the
        // report's next query is what fires it.
        connection.scheduleOnlineAccounting();
        std::printf("online accounting scheduled: the report's next query lists its inconsistencies\n");
    }

    if (display && !forceNonModal) {
        const QString description = QStringLiteral("Banco de dados: %1\nEmpresa: %2")
                                        .arg(QString::fromStdString(database))
                                        .arg(company);
        {
            // The window lives in its own block so it is destroyed, along with its reference to
            // the module, before LibExit runs.
            HostWindow window(module, connection, description);
            window.show();
            if (forceModal)
                module.Ex_F_RResumoEmpenhoBancario(true);
            application.exec();
        }
    } else {
        module.Ex_F_RResumoEmpenhoBancario(false);
        // One pass over pending events, since this branch never enters application.exec.
        QApplication::processEvents();
        std::printf("Ex_F_RResumoEmpenhoBancario: report window opened (non-modal)\n");
    }
    // Reached only when no call above threw; otherwise the module is unloaded by ModuleLibrary's
    // destructor without LibExit.
    module.LibExit();
    std::printf("LibExit: module released\n");
    // A window shown to nobody means the run did not go as asked.
    return application.property(ui::unattended::kShownProperty).toInt() > 0 ? 1 : 0;
}

} // namespace varno::host
