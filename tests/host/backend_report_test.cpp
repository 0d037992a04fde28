// `varno-host report` on the embedded file and on a PostgreSQL server holding the same demo data: the same
// rows for every display option and filter set, eight hosts at once each with its own rows, and the
// server's failures as the error window words them, with no output file left behind. The server cases
// need VARNO_TEST_POSTGRES (scripts/postgres start) and are skipped without it.

#include "platform/oracle/postgres/postgres_connection.h"
#include "platform/oracle/session.h"
#include "server_demo.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace {

using ::testing::HasSubstr;
using namespace varno::testing;

// status stays -1 until finished stores the exit code; errors holds the host's standard error.
struct ReportRun {
    int status = -1;
    std::string errors;
    std::string output; // the spreadsheet's path
};

class BackendReportTest : public ::testing::Test {
protected:
    // Without a server, serverDemo is empty, nothing is built and SetUp skips every test;
    // otherwise the embedded file is built with the same movement count and seed as the server's
    // demo so both hold the same rows.
    static void SetUpTestSuite() {
        s_server = serverDemo();
        if (!s_server)
            return;
        s_folder = std::make_unique<QTemporaryDir>();
        s_file = s_folder->filePath("demo.db").toStdString();
        QProcess demo;
        demo.start(QStringLiteral(VARNO_HOST_PATH),
                   {"demo-db", "--out", QString::fromStdString(s_file), "--movements",
                    QString::number(kServerDemoMovements), "--seed", QString::number(kServerDemoSeed)});
        // Building the demo may take up to two minutes.
        demo.waitForFinished(120000);
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }
    // Removing the temporary folder deletes the embedded file and every spreadsheet written.
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override {
        if (!s_server)
            GTEST_SKIP()
                << "no PostgreSQL server for tests: start one with `eval \"$(scripts/postgres start)\"`";
    }

    // Adds the December 2025 period and cut-off, each default only when the case does not give
    // that option itself: {"--company", "0", "--start", "01/01/2025"} keeps its own start and gets
    // the default end and cut-off. The process is not waited on, so several can run at once; the
    // caller owns it and finished deletes it.
    static QProcess* startReport(const std::string& database, const QStringList& options,
                                 const std::string& output) {
        auto* command = new QProcess;
        QStringList arguments{"report", "--db", QString::fromStdString(database)};
        for (const auto& [option, value] :
             {std::pair{"--start", "01/12/2025"}, {"--end", "31/12/2025"}, {"--cut-off", "31/12/2025"}})
            if (!options.contains(option))
                arguments << option << value;
        command->start(QStringLiteral(VARNO_HOST_PATH),
                       arguments + options + QStringList{"--xlsx", QString::fromStdString(output)});
        return command;
    }

    // Blocks for up to two minutes, collects the exit code and error text, then frees the process.
    static ReportRun finished(QProcess* command, const std::string& output) {
        command->waitForFinished(120000);
        ReportRun run{command->exitCode(), command->readAllStandardError().toStdString(), output};
        delete command;
        return run;
    }

    ReportRun report(const std::string& database, const QStringList& options, const std::string& name) {
        const std::string output = s_folder->filePath(QString::fromStdString(name)).toStdString();
        // Removed first so a failed run cannot leave an earlier run's file to be read or found
        // existing.
        std::filesystem::remove(output);
        return finished(startReport(database, options, output), output);
    }

    // The rows of each run's spreadsheet, sorted: rows the report's order leaves tied may come in either
    // order. One reader for all the files: starting it costs more than reading them.
    static std::vector<std::vector<std::string>> rowsOf(const std::vector<ReportRun>& runs) {
        QStringList files;
        for (const ReportRun& run : runs)
            files << QString::fromStdString(run.output);
        QProcess python;
        python.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{"-c",
                        "import openpyxl, sys\n"
                        "for name in sys.argv[1:]:\n"
                        "    for row in openpyxl.load_workbook(name).active.iter_rows(values_only=True):\n"
                        "        print(row)\n"
                        "    print('--')"} +
                files);
        python.waitForFinished(60000);
        // Starts with one empty list; each "--" opens the next, so the last file leaves a trailing
        // empty list that pop_back removes. Two files print A rows, --, B rows, -- and give [A, B,
        // {}] then [A, B]. If Python prints nothing, the result is empty and the callers' size
        // checks fail.
        std::vector<std::vector<std::string>> rows(1);
        std::istringstream lines(python.readAllStandardOutput().toStdString());
        for (std::string line; std::getline(lines, line);) {
            if (line == "--")
                rows.emplace_back();
            else
                rows.back().push_back(line);
        }
        rows.pop_back();
        for (auto& file : rows)
            std::sort(file.begin(), file.end());
        return rows;
    }

    // Copies the server's settings file into key.conf, replacing the line that starts with key= by
    // key=value and keeping every other line. For example, key password gives
    // password=SENHAERRADA. The copy's permissions are set to owner read and write only, replacing
    // any other bits.
    static std::string settingsWith(const std::string& key, const std::string& value) {
        std::ifstream in(s_server->settingsPath);
        const std::string path = s_folder->filePath(QString::fromStdString(key + ".conf")).toStdString();
        std::ofstream out(path);
        std::filesystem::permissions(path,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace);
        for (std::string line; std::getline(in, line);)
            out << (line.rfind(key + "=", 0) == 0 ? key + "=" + value : line) << "\n";
        return path;
    }

    static inline std::optional<ServerDemo> s_server;
    static inline std::unique_ptr<QTemporaryDir> s_folder;
    static inline std::string s_file;
};

TEST_F(BackendReportTest, TheServerGivesTheFilesRowsForEveryOptionAndFilter) {
    // Each case runs against the embedded file and then the server, so runs[2i] is the file's and
    // runs[2i + 1] the server's.
    const QStringList cases[] = {
        {"--company", "1"},
        {"--company", "1", "--without-lines"},
        {"--company", "1", "--without-account-break"},
        {"--company", "0", "--start", "01/01/2025", "--without-accounts"},
        {"--company", "1", "--cost-object-break", "--cost-objects", "10,20"},
        {"--company", "1", "--cost-objects", "10,20"},
        {"--company", "1", "--cost-object-break", "--cost-objects", "0"},
        {"--company", "0", "--demonstrative"},
        {"--company", "0", "--without-bank", "--without-reversals"},
        {"--company", "0", "--without-transfers", "--without-payables"},
        {"--company", "0", "--without-receivables", "--only-active"},
        {"--company", "0", "--bank-account", "61544"},
        {"--company", "0", "--group", "3"},
        {"--company", "5", "--cut-off", "15/12/2025"},
        {"--company", "2", "--end", "15/12/2025"},
    };
    std::vector<ReportRun> runs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].join(' ').toStdString());
        runs.push_back(report(s_file, cases[i], "arquivo" + std::to_string(i) + ".xlsx"));
        runs.push_back(report(s_server->settingsPath, cases[i], "servidor" + std::to_string(i) + ".xlsx"));
        ASSERT_EQ(runs[2 * i].status, 0) << runs[2 * i].errors;
        ASSERT_EQ(runs[2 * i + 1].status, 0) << runs[2 * i + 1].errors;
    }
    const auto rows = rowsOf(runs);
    ASSERT_EQ(rows.size(), runs.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].join(' ').toStdString());
        // A non-empty file result keeps the comparison from passing on two empty sheets.
        EXPECT_FALSE(rows[2 * i].empty());
        EXPECT_EQ(rows[2 * i + 1], rows[2 * i]);
    }
}

TEST_F(BackendReportTest, EightHostsAtOnceEachPrintTheirOwnRows) {
    const QStringList hosts[] = {
        {"--company", "1", "--cost-objects", "10"},    {"--company", "1", "--cost-objects", "20"},
        {"--company", "2", "--cost-objects", "10,20"}, {"--company", "5", "--cost-objects", "10"},
        {"--company", "5", "--cost-objects", "20,30"}, {"--company", "0", "--cost-objects", "30"},
        {"--company", "0", "--cost-objects", "0"},     {"--company", "1", "--cost-objects", "0,10"},
    };
    // All eight are started before any is waited on, so they run against the server at the same
    // time.
    std::vector<std::pair<QProcess*, std::string>> running;
    for (std::size_t i = 0; i < std::size(hosts); ++i) {
        const std::string output = s_folder->filePath(QString("host%1.xlsx").arg(i)).toStdString();
        running.emplace_back(startReport(s_server->settingsPath, hosts[i], output), output);
    }
    std::vector<ReportRun> runs;
    for (std::size_t i = 0; i < std::size(hosts); ++i) {
        SCOPED_TRACE(hosts[i].join(' ').toStdString());
        runs.push_back(finished(running[i].first, running[i].second));
        ASSERT_EQ(runs.back().status, 0) << runs.back().errors;
    }
    // The same filters run one at a time on the embedded file, giving runs[8 + i] to compare with
    // runs[i].
    for (std::size_t i = 0; i < std::size(hosts); ++i) {
        runs.push_back(report(s_file, hosts[i], "sozinho" + std::to_string(i) + ".xlsx"));
        ASSERT_EQ(runs.back().status, 0) << runs.back().errors;
    }
    const auto rows = rowsOf(runs);
    ASSERT_EQ(rows.size(), runs.size());
    std::set<std::vector<std::string>> distinct;
    for (std::size_t i = 0; i < std::size(hosts); ++i) {
        SCOPED_TRACE(hosts[i].join(' ').toStdString());
        EXPECT_EQ(rows[i], rows[std::size(hosts) + i]);
        distinct.insert(rows[i]);
    }
    // Distinct results show that each filter set really selects different rows, so equal pairs
    // cannot come from every host returning the same data.
    EXPECT_EQ(distinct.size(), std::size(hosts)) << "each host's filters give rows of their own";
}

TEST_F(BackendReportTest, ALoginTheServerRefusesIsToldInPlainWords) {
    struct Case {
        const char* name;
        std::string settings;
        const char* message;
    };
    // Each settings file is written while the array is built, before any report runs.
    const Case cases[] = {
        {"senha errada", settingsWith("password", "SENHAERRADA"), "ORA-01017"},
        {"servidor fora do ar", settingsWith("server_name", "postgresql://127.0.0.1:1/varno_demo"),
         "ORA-12541"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportRun run = report(c.settings, {"--company", "1"}, "recusado.xlsx");
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.errors, HasSubstr(c.message));
        // A refused login must leave no spreadsheet behind.
        EXPECT_FALSE(std::filesystem::exists(run.output));
    }
}

// The administrator holds the movements locked so that the report waits on the server, then ends or
// cancels the report's statement there.
TEST_F(BackendReportTest, AReportTheServerStopsLeavesNoFile) {
    struct Case {
        const char* name;
        const char* action;
        const char* message;
    };
    // pg_terminate_backend closes the report's connection, while pg_cancel_backend only cancels
    // its statement; each gives its own message.
    const Case cases[] = {
        {"conexão encerrada", "pg_terminate_backend",
         "A conexão com o banco de dados foi perdida.\nFeche o sistema e entre novamente."},
        {"comando cancelado", "pg_cancel_backend", "A consulta foi cancelada no servidor"},
    };
    const oracle::Login administrator{s_server->administratorUrl, "", ""};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const oracle::PgConnection admin = oracle::postgres::logIn(administrator);
        const std::string login = QString::fromStdString(s_server->login.user).toLower().toStdString();
        // The exclusive lock is held in an open transaction, so the report's reads of the
        // movements wait on it.
        oracle::postgres::execute(admin.get(),
                                  "BEGIN; LOCK TABLE varno_fin.movimento_bancario IN ACCESS EXCLUSIVE MODE");
        const std::string output = s_folder->filePath("interrompido.xlsx").toStdString();
        QProcess* command = startReport(s_server->settingsPath, {"--company", "1"}, output);
        bool stopped = false;
        // Up to 200 tries 50 ms apart, about 10 s in all.
        for (int attempt = 0; attempt < 200 && !stopped; ++attempt) {
            // Inside a transaction PostgreSQL keeps one statistics snapshot, so it is cleared each
            // time to see the report's session once it starts waiting.
            oracle::postgres::execute(admin.get(), "SELECT pg_stat_clear_snapshot()");
            const oracle::PgResult waiting = oracle::postgres::execute(
                admin.get(),
                std::string("SELECT ") + c.action +
                    "(pid) FROM pg_stat_activity WHERE usename = $1 AND wait_event_type = 'Lock'",
                {login});
            stopped = PQntuples(waiting.get()) > 0;
            if (!stopped)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Rolled back before the assertion, so a failure does not leave the table locked for the
        // other tests.
        oracle::postgres::execute(admin.get(), "ROLLBACK");
        ASSERT_TRUE(stopped) << "the report never waited on the lock";
        const ReportRun run = finished(command, output);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.errors, HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists(output));
    }
    // The server serves the next report as before.
    const ReportRun after = report(s_server->settingsPath, {"--company", "1"}, "depois.xlsx");
    EXPECT_EQ(after.status, 0) << after.errors;
}

// Each demo database of a server has a login of its own: writing a second one leaves the first one's
// settings file working.
TEST_F(BackendReportTest, ASecondDemoDatabaseLeavesTheFirstOnesLoginAsItWas) {
    const std::string url = s_server->administratorUrl + "_segundo";
    const oracle::PgConnection admin =
        oracle::postgres::logIn({s_server->administratorUrl, "", ""}, "postgres");
    const auto dropSecond = [&] {
        // WITH (FORCE) ends any sessions still open on it; run before and after, it also clears
        // anything left over.
        oracle::postgres::execute(admin.get(), "DROP DATABASE IF EXISTS varno_demo_segundo WITH (FORCE)");
        oracle::postgres::execute(admin.get(), "DROP ROLE IF EXISTS varno_demo_segundo_demo");
    };
    dropSecond();
    const std::string settings = s_folder->filePath("segundo.conf").toStdString();
    // Removed so demo-db writes a fresh settings file.
    std::filesystem::remove(settings);
    QProcess demo;
    demo.start(QStringLiteral(VARNO_HOST_PATH),
               {"demo-db", "--out", QString::fromStdString(url), "--settings",
                QString::fromStdString(settings), "--movements", "200"});
    demo.waitForFinished(120000);
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();

    // The new settings file and the first one must both still work.
    for (const std::string& database : {settings, s_server->settingsPath}) {
        SCOPED_TRACE(database);
        const ReportRun run = report(database, {"--company", "1"}, "segundo.xlsx");
        EXPECT_EQ(run.status, 0) << run.errors;
    }
    dropSecond();
}

} // namespace
