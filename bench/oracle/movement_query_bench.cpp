// The report's movement query over a demo database of a million movements: the Oracle text
// run through the server stand-in (translated, then executed) beside the same query written by
// hand in SQLite's own dialect, both with the neutral filters over the whole period.
//
// varno_oracle_movement_bench [--movements N] [--database PATH]
// The database is generated once and kept (by default beside this program) for later runs.

#include "hand_written_movement_query.h"
#include "movement_query.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/demo/demo_database.h"
#include "platform/oracle/session.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double ReferenceDate = 46022; // 31/12/2025, the demo data's last day
constexpr int Runs = 3;

struct Filters {
    double firstDay = ReferenceDate - 400;
    double lastDay = ReferenceDate + 30;
    double cutOff = ReferenceDate + 30;
};

double seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// The best of a few runs, in seconds; each run returns the rows it read.
double bestOf(const char* label, const std::function<std::int64_t()>& run) {
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        const auto start = Clock::now();
        const std::int64_t rows = run();
        const double elapsed = seconds(Clock::now() - start);
        best = std::min(best, elapsed);
        std::printf("  %-12s run %d: %8.3f s, %lld rows\n", label, i + 1, elapsed,
                    static_cast<long long>(rows));
    }
    return best;
}

std::string freshSecret() {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::string secret(1, Alphabet[device() % 26]);
    while (secret.size() < 20)
        secret += Alphabet[device() % 36];
    return secret;
}

// The demo login's password is known only when the database is made; a cached database gets
// a fresh one for this run, so that no password is ever kept on disk.
std::string resetLogin(const std::string& path, const std::string& user) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path);
    }
    const std::string password = freshSecret();
    try {
        oracle::administration::createUser(db, user, password);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return password;
}

std::int64_t runTranslated(oracle::ServerSession& session, const Filters& filters) {
    using oracle::Date;
    const oracle::Binds binds{
        {"empresa", 0.0},
        {"grupo", 0.0},
        {"empenho", 0.0},
        {"data_inicial", Date{filters.firstDay}},
        {"data_final", Date{filters.lastDay}},
        {"data_base", Date{filters.cutOff}},
        {"codigo_objeto_custo", std::monostate{}},
        {"bancario", std::string("S")},
        {"transferencia", std::string("S")},
        {"pagar", std::string("S")},
        {"receber", std::string("S")},
        {"estorno", std::string("S")},
        {"conta", 0.0},
        {"demonstrativo", std::string("S")},
        {"SOMENTE_ATIVA", std::int64_t(0)},
    };
    auto cursor = session.open(oracle::sql::testing::movementQuery, binds);
    const std::size_t columns = cursor->columns().size();
    std::int64_t rows = 0;
    while (cursor->fetch()) {
        for (std::size_t i = 0; i < columns; ++i)
            static_cast<void>(cursor->value(i));
        ++rows;
    }
    return rows;
}

class HandWrittenQuery {
public:
    explicit HandWrittenQuery(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail();
        // The key list is a table of each session, as the server keeps it.
        exec("CREATE TEMP TABLE \"VARNO.CLAUSULA_IN\" (CHAVE INTEGER, NUMERO NUMBER, DATA REAL, CARACTER "
             "TEXT)");
        const std::string sql = oracle::bench::handWrittenMovementQuery();
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~HandWrittenQuery() {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }

    std::int64_t run(const Filters& filters, const std::string& user) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        for (const char* name : {":empresa", ":grupo", ":empenho", ":conta", ":somente_ativa"})
            sqlite3_bind_int(m_statement, sqlite3_bind_parameter_index(m_statement, name), 0);
        for (const char* name :
             {":bancario", ":transferencia", ":pagar", ":receber", ":estorno", ":demonstrativo"})
            sqlite3_bind_text(m_statement, sqlite3_bind_parameter_index(m_statement, name), "S", 1,
                              SQLITE_STATIC);
        sqlite3_bind_double(m_statement, sqlite3_bind_parameter_index(m_statement, ":data_inicial"),
                            filters.firstDay);
        sqlite3_bind_double(m_statement, sqlite3_bind_parameter_index(m_statement, ":data_final"),
                            filters.lastDay);
        sqlite3_bind_double(m_statement, sqlite3_bind_parameter_index(m_statement, ":data_base"),
                            filters.cutOff);
        sqlite3_bind_text(m_statement, sqlite3_bind_parameter_index(m_statement, ":usuario"), user.c_str(),
                          -1, SQLITE_TRANSIENT);
        std::int64_t rows = 0;
        const int columns = sqlite3_column_count(m_statement);
        int rc;
        while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i)
                if (sqlite3_column_type(m_statement, i) == SQLITE_TEXT)
                    static_cast<void>(sqlite3_column_text(m_statement, i));
            ++rows;
        }
        if (rc != SQLITE_DONE)
            fail();
        return rows;
    }

private:
    [[noreturn]] void fail() const { throw std::runtime_error(sqlite3_errmsg(m_db)); }
    void exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

int run(int argc, char** argv) {
    std::int64_t movements = 1'000'000;
    std::string path;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--movements")
            movements = std::stoll(argv[i + 1]);
        else if (option == "--database")
            path = argv[i + 1];
        else
            throw std::invalid_argument("unknown option " + option);
    }
    if (path.empty())
        path = (std::filesystem::path(VARNO_BENCH_DATA_DIR) / ("demo-" + std::to_string(movements) + ".db"))
                   .string();

    const oracle::demo::DemoCredentials login;
    if (!std::filesystem::exists(path)) {
        const auto start = Clock::now();
        const std::clock_t processorStart = std::clock();
        oracle::demo::createDemoDatabase(path, {movements, 1});
        std::printf("generated %lld movements in %.2f s (processor %.2f s) (%s)\n",
                    static_cast<long long>(movements), seconds(Clock::now() - start),
                    double(std::clock() - processorStart) / CLOCKS_PER_SEC, path.c_str());
    } else {
        std::printf("using the database generated before (%s)\n", path.c_str());
    }
    const std::string password = resetLogin(path, login.user);

    const Filters filters;
    auto session = oracle::ServerSession::connect({path, login.user, password});
    const double translated = bestOf("translated", [&] { return runTranslated(*session, filters); });
    HandWrittenQuery handWritten(path);
    const double byHand = bestOf("hand-written", [&] { return handWritten.run(filters, login.user); });

    std::printf(
        "movement query, best of %d: translated %.3f s, hand-written %.3f s, ratio %.2f (target <= 1.50)\n",
        Runs, translated, byHand, translated / byHand);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as soon as it is measured
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
