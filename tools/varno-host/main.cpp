// varno-host: plays the financial application that loads the report module. It owns the
// database, writes the session rows, loads the module and calls its entry points; it also
// carries the tools support staff use on the same databases.

#include "arguments.h"
#include "commands/commands.h"
#include "deployment.h"
#include "host_run.h"
#include "platform/oracle/demo/demo_server.h"
#include "platform/oracle/postgres/postgres_engine.h"
#include "report_command.h"
#include "sql_console.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// The text printed for --help. It describes the options the commands parse elsewhere, so renaming
// an option or changing a default needs the matching change here.
constexpr const char* Usage = R"(usage: varno-host [COMMAND] [OPTIONS]

Commands:
  run (default)   load the report module against a database and call DBSync,
                  Ex_F_RResumoEmpenhoBancario and LibExit, then unload it. With a display the
                  host's window opens; without one the calls run headless (non-modal).
      --db PATH         database (default: a demo database under the user's data folder,
                        created on first use)
      --module PATH     the module (default: Z93594_OD20252.so beside varno-host)
      --language N      interface language handed to the module: 1 Portuguese, 2 Spanish, 3 English
      --company N       current company of the host's session (default 1)
      --modal | --non-modal   how the report window is shown (default: modal with a display)
      --ctb-online      schedule the server's online accounting after DBSync: the report
                        window's next query fails with CTB_ONLINE while the user has documents
                        the accounting cannot post (the demo database has some, until they are
                        listed once), and the module shows them in "Inconsistências Contábeis".
                        Needs a display. The host window's button Contabilização online
                        (com inconsistências) does the same at any time.
  demo-db --out PATH [--movements N] [--seed S]
                  write a demo database and its settings file PATH.conf
  demo-db --out postgresql://ADMIN@HOST:PORT/DBNAME --settings FILE [--movements N] [--seed S]
                  write the same demo data into a database of a PostgreSQL server (created when
                  missing; one holding data is refused), logged in as its administrator ADMIN
                  (password from ~/.pgpass or PGPASSFILE), with the role VARNO_USER and the demo
                  user DBNAME_demo, a login of its own per database; the demo user's settings go
                  to FILE (mode 0600), for --db FILE
  sql --db PATH [--company N] 'STATEMENT'
                  run one statement in the module's dialect and print the rows, tab-separated
  report --pdf FILE | --xlsx FILE [OPTIONS]
                  the report "Movimento Bancário por Conta Contábil" without a display or any
                  window: its pages to a PDF file and/or its movement rows to a spreadsheet.
                  The options are the report window's filters; what the window refuses, the
                  command refuses with the window's message. (Older Portuguese spellings of each
                  option, such as --empresa or --inicio, are still understood.)
      --db PATH               database (default: the demo database)
      --company N             company, 0 for every company (default 0)
      --start DD/MM/YYYY      period start            --end DD/MM/YYYY   period end
      --cut-off DD/MM/YYYY    "Data Base", the cut-off date (default: today)
      --bank-account N        bank account number     --only-active      active bank accounts only
      --group N               financial group         --accounting-account N  accounting account
      --without-bank, --without-transfers, --without-payables, --without-receivables,
      --without-reversals     leave out an origin of movements
      --without-accounts      one line per financial group
      --without-account-break the landscape layout, accounts on each line
      --without-lines         one line per accounting account
      --demonstrative         include demonstrative movements
      --cost-objects 10,20    only these cost objects
      --cost-object-break     a group level per cost object
      --language N            interface language (1, 2 or 3)
      --progress              movements read and pages made, on standard error (shown
                              anyway when standard error is a terminal)
                  A refused input prints the window's message and exits with status 1.
  boleto ...      bank slips: see varno-host boleto --help
  cnab ...        bank files: see varno-host cnab --help
  soap ...        SOAP bindings: list their operations, show or send a request; see varno-host soap --help
  pix qrcode ...  a Pix BR Code (static with --chave, dynamic with --location); see varno-host pix --help
)";

// Writes a demo deployment either to a PostgreSQL server or to a file, chosen by the shape of
// --out. Movements default to 5000 and the seed to 1; both are read as int and refused when
// negative, so the cast of the seed to uint32 never wraps. --settings is required for a server and
// refused for a file, whose settings go to PATH.conf.
int runDemoDb(varno::host::Arguments& arguments) {
    const auto out = arguments.takeValue("--out");
    if (!out)
        throw varno::host::UsageError("demo-db needs --out PATH");
    const auto settings = arguments.takeValue("--settings");
    const int movements = arguments.takeInt("--movements", 5000);
    const int seed = arguments.takeInt("--seed", 1);
    arguments.expectEmpty();
    if (movements < 0 || seed < 0)
        throw varno::host::UsageError("--movements and --seed take numbers of 0 or more");
    // A URL that PostgresEngine recognises takes the server path; any other --out is treated as a
    // file path.
    if (oracle::PostgresEngine::names(*out)) {
        if (!settings)
            throw varno::host::UsageError("demo-db --out " + *out +
                                          " needs --settings FILE, where the demo user's settings go");
        varno::host::createDemoServerDeployment(*out, *settings, movements, std::uint32_t(seed));
        std::printf("demo database written to %s (settings in %s)\n",
                    oracle::demo::serverUrlWithoutLogin(*out).c_str(), settings->c_str());
        return 0;
    }
    // Refused rather than ignored, so a settings file named for a file database is never silently
    // skipped.
    if (settings)
        throw varno::host::UsageError(
            "--settings is for a server (--out postgresql://...): a database file's "
            "settings go beside it, to PATH.conf");
    varno::host::createDemoDeployment(*out, movements, std::uint32_t(seed));
    std::printf("demo database written to %s (settings in %s)\n", out->c_str(),
                varno::host::settingsPathFor(*out).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The first argument is the command unless it starts with '-'. With no arguments or a leading
    // option the command is run, e.g. 'varno-host --db x.db' gives run and 'varno-host sql ...'
    // gives sql.
    const std::string command = argc > 1 && argv[1][0] != '-' ? argv[1] : "run";
    // Index of the first option: 1 when run was implied, so argv[1] is already an option, and 2
    // when a command word was given, including an explicit 'run'.
    const int first = command == "run" && (argc < 2 || argv[1][0] == '-') ? 1 : 2;
    try {
        // boleto, cnab, soap and pix parse their own arguments, including their own --help, so
        // they receive argv shifted past the program name, with the command word as argv[0].
        if (command == "boleto")
            return varno::host::runBoletoCommand(argc - 1, argv + 1);
        if (command == "cnab")
            return varno::host::runCnabCommand(argc - 1, argv + 1);
        if (command == "soap")
            return varno::host::runSoapCommand(argc - 1, argv + 1);
        if (command == "pix")
            return varno::host::runPixCommand(argc - 1, argv + 1);

        // The remaining commands share one Arguments parser that starts at first; a --help or -h
        // among their options prints the usage for all of them.
        varno::host::Arguments arguments(argc, argv, first);
        if (arguments.takeFlag("--help") || arguments.takeFlag("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        }
        // runHost and runReportCommand also get the full argc and argv, which they pass to the Qt
        // application they create.
        if (command == "run")
            return varno::host::runHost(arguments, argc, argv);
        if (command == "demo-db")
            return runDemoDb(arguments);
        if (command == "sql")
            return varno::host::runSqlConsole(arguments);
        if (command == "report")
            return varno::host::runReportCommand(arguments, argc, argv);
        // An unknown word reaches this point only after --help was checked, so 'varno-host foo
        // --help' prints the usage instead of failing.
        throw varno::host::UsageError("unknown command '" + command + "' (see --help)");
    } catch (const varno::host::UsageError& error) {
        std::fprintf(stderr, "varno-host: %s\n", error.what());
        // Usage errors exit with status 2 and any other failure with 1, the same status runHost
        // gives when a window was shown to nobody.
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varno-host: %s\n", error.what());
        return 1;
    }
}
