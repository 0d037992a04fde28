// varno-host as support staff and batch jobs run it: refused options, a damaged database, runs
// without a display that must end on their own.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace {

using ::testing::HasSubstr;

// finished is false when the run was killed after the time limit; status is then not that run's
// own exit.
struct Outcome {
    int status = -1;
    std::string errors;
    bool finished = false;
};

class HostCommandTest : public ::testing::Test {
protected:
    // One 200-movement database serves every test; each test copies it before damaging it.
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        database = folder->filePath("demo.db").toStdString();
        ASSERT_EQ(host({"demo-db", "--out", QString::fromStdString(database), "--movements", "200"}).status,
                  0);
    }
    static void TearDownTestSuite() { delete folder; }

    // Runs varno-host without a display; a run that does not end within a minute is killed.
    static Outcome host(const QStringList& arguments) {
        QProcess process;
        // Display variables are removed and the offscreen platform is forced, so any window a run
        // opens cannot wait on a person.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VARNO_HOST_PATH), arguments);
        Outcome outcome;
        outcome.finished = process.waitForFinished(60000);
        // A run still going after a minute is killed, and waitForFinished is called again so the
        // status and error text are read once it has ended.
        if (!outcome.finished)
            process.kill();
        process.waitForFinished();
        outcome.status = process.exitCode();
        outcome.errors = process.readAllStandardError().toStdString();
        return outcome;
    }

    // One output path for every case; it is removed before each run so that its absence afterwards
    // shows the run wrote nothing.
    static std::string pdf() { return folder->filePath("relatorio.pdf").toStdString(); }

    static inline QTemporaryDir* folder = nullptr;
    static inline std::string database;
};

// Options no run could mean are refused before anything is read or written.
TEST_F(HostCommandTest, TheReportRefusesImplausibleOptions) {
    struct Case {
        QStringList options;
        int status;
        const char* message;
    };
    // Status 2 marks options refused while reading the arguments; status 1 marks company 999,
    // which only the database can reject.
    const Case cases[] = {
        {{"--start", "31/12/2025", "--end", "01/12/2025"},
         2,
         "the period starts (--start) after it ends (--end)"},
        {{"--company", "-1"}, 2, "--company takes a code of 0 or more"},
        {{"--company", "1", "--empresa", "2"}, 2, "--company and --empresa are the same option"},
        {{"--language", "99"}, 2, "--language takes 1 (Portuguese), 2 (Spanish) or 3 (English), not 99"},
        {{"--start", "01/12/25"}, 2, "--start takes a date DD/MM/YYYY, not '01/12/25'"},
        {{"--end", "01/12/20255"}, 2, "--end takes a date DD/MM/YYYY, not '01/12/20255'"},
        {{"--cut-off", "31/02/2025"}, 2, "--cut-off takes a date DD/MM/YYYY"},
        {{"--cost-objects", "1.5"}, 2, "--cost-objects takes cost-object codes separated by commas"},
        {{"--bank-account", "12A"}, 2, "--bank-account takes a whole number, not '12A'"},
        {{"--company", "999"}, 1, "Empresa 999 não cadastrada ou sem permissão para este usuário."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        std::filesystem::remove(pdf());
        const Outcome outcome = host(QStringList{"report", "--db", QString::fromStdString(database), "--pdf",
                                                 QString::fromStdString(pdf())} +
                                     c.options);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_THAT(outcome.errors, HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists(pdf()));
    }
    // The run command refuses a language outside 1 to 3 with the same status.
    EXPECT_EQ(host({"run", "--db", QString::fromStdString(database), "--language", "99"}).status, 2);
}

// A database that lost a table: each command says so in the server's words and ends, failed.
TEST_F(HostCommandTest, ADamagedDatabaseEndsTheRunWithTheServersText) {
    const std::string damaged = folder->filePath("danificado.db").toStdString();
    std::filesystem::copy_file(database, damaged);
    // The settings file is copied too, so the damaged copy opens just as the original does.
    std::filesystem::copy_file(database + ".conf", damaged + ".conf");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(damaged.c_str(), &db), SQLITE_OK);
    // The table name is quoted because it contains a dot.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE \"VARNO_FIS.EMPRESA\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const std::string serverText = "O sistema tentou acessar uma tabela ou visão que não existe";
    const Outcome report = host({"report", "--db", QString::fromStdString(damaged), "--start", "01/01/2025",
                                 "--end", "31/12/2025", "--pdf", QString::fromStdString(pdf())});
    EXPECT_TRUE(report.finished);
    EXPECT_EQ(report.status, 1);
    EXPECT_THAT(report.errors, HasSubstr(serverText));
    EXPECT_FALSE(std::filesystem::exists(pdf()));

    const Outcome run = host({"run", "--db", QString::fromStdString(damaged)});
    EXPECT_TRUE(run.finished) << "the error window waits for nobody";
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.errors, HasSubstr(serverText));
}

} // namespace
