// The report's movement query over demo databases of 10 thousand, 100 thousand and a million
// movements: the Oracle text run through the server stand-in (translated, planned, executed)
// beside the same query written by hand in SQLite's own dialect, all with the neutral filters
// over the data's whole period. The hand-written yardstick comes twice: as SQLite plans its plain
// text (walking the date index) and with the date index kept out, the plan the server chooses for
// such a period. Each yardstick runs on a connection with the server session's own settings (page
// cache, memory map, the library's process-wide setup) and reads every column of every row into
// values, as the cursor does. The database file is read once before timing; the runs alternate,
// each starting with another contestant, so that all meet the same machine load. Ratios are translated /
// hand-written.
//
// varno_oracle_movement_bench [--movements N[,N...]] [--runs R] [--data-dir DIR]
// Each database is generated once and kept (by default beside this program) for later runs.
//
// varno_oracle_movement_bench --settings FILE [--runs R]
// Times the translated query alone on the database of a settings file (a database file or a
// PostgreSQL server, as `varno-host demo-db` writes them) and prints the median.

#include "hand_written_movement_query.h"
#include "movement_query.h"

#include "data/module_settings.h"
#include "platform/oracle/administration.h"
#include "platform/oracle/demo/demo_database.h"
#include "platform/oracle/session.h"
#include "platform/oracle/sql/sqlite_library.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double ReferenceDate = 46022; // 31/12/2025, the demo data's last day

// The data's whole period: thirteen months back and the movements scheduled after the last day.
struct Filters {
    double firstDay = ReferenceDate - 400;
    double lastDay = ReferenceDate + 30;
    double cutOff = ReferenceDate + 30;
};

struct Options {
    std::vector<std::int64_t> movements{10'000, 100'000, 1'000'000};
    int runs = 3;
    std::filesystem::path dataDir = VARNO_BENCH_DATA_DIR;
    std::string settings; // a settings file: time the translated query on its database only
};

// One timed run: elapsed and processor seconds, rows read.
struct Timing {
    double elapsed = 0;
    double processor = 0;
    std::int64_t rows = 0;
};

Timing measure(const std::function<std::int64_t()>& run) {
    const auto start = Clock::now();
    const std::clock_t processorStart = std::clock();
    Timing timing;
    timing.rows = run();
    timing.processor = double(std::clock() - processorStart) / CLOCKS_PER_SEC;
    timing.elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    return timing;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string freshSecret() {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::string secret(1, Alphabet[device() % 26]);
    while (secret.size() < 20)
        secret += Alphabet[device() % 36];
    return secret;
}

// The demo login's password is known only when the database is made; a kept database gets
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
    const oracle::Binds binds =
        oracle::sql::testing::neutralMovementBinds(filters.firstDay, filters.lastDay, filters.cutOff);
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

// A column as the cursor hands it over: a value of its own, text copied.
oracle::Value columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return std::monostate{};
    case SQLITE_INTEGER:
        return std::int64_t(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_BLOB: {
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
        return oracle::Blob(data, data + sqlite3_column_bytes(statement, column));
    }
    default:
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                           std::size_t(sqlite3_column_bytes(statement, column)));
    }
}

class HandWrittenQuery {
public:
    // Opens the database with the settings the server session's connection runs with.
    HandWrittenQuery(const std::string& path, sqlite3* sessionConnection,
                     oracle::bench::DateIndex dateIndex) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail();
        for (const char* setting : {"cache_size", "mmap_size"}) {
            const std::string value = pragma(sessionConnection, setting);
            exec("PRAGMA " + std::string(setting) + " = " + value);
            if (pragma(m_db, setting) != value)
                throw std::runtime_error(std::string("the yardstick's connection refused ") + setting +
                                         " = " + value);
        }
        // The key list is a table of each session, as the server keeps it.
        exec("CREATE TEMP TABLE \"VARNO.CLAUSULA_IN\" (CHAVE INTEGER, NUMERO NUMBER, DATA REAL, CARACTER "
             "TEXT)");
        const std::string sql = oracle::bench::handWrittenMovementQuery(dateIndex);
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~HandWrittenQuery() {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }
    HandWrittenQuery(const HandWrittenQuery&) = delete;
    HandWrittenQuery& operator=(const HandWrittenQuery&) = delete;

    std::string settings() const {
        return "cache_size " + pragma(m_db, "cache_size") + ", mmap_size " + pragma(m_db, "mmap_size");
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
                static_cast<void>(columnValue(m_statement, i));
            ++rows;
        }
        if (rc != SQLITE_DONE)
            fail();
        return rows;
    }

private:
    static std::string pragma(sqlite3* db, const char* name) {
        sqlite3_stmt* statement = nullptr;
        const std::string text = std::string("PRAGMA ") + name;
        std::string value;
        if (sqlite3_prepare_v2(db, text.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        if (value.empty())
            throw std::runtime_error(std::string("cannot read the setting ") + name);
        return value;
    }
    [[noreturn]] void fail() const { throw std::runtime_error(sqlite3_errmsg(m_db)); }
    void exec(const std::string& sql) {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// Reads the database file once, so that no contestant pays for bringing it from the disk.
void warmUp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    while (file.read(block.data(), std::streamsize(block.size())) || file.gcount() > 0) {
    }
}

std::string databaseFor(const Options& options, std::int64_t movements) {
    const std::string path = (options.dataDir / ("demo-" + std::to_string(movements) + ".db")).string();
    if (std::filesystem::exists(path)) {
        std::printf("  using the database generated before (%s)\n", path.c_str());
        return path;
    }
    const Timing made = measure([&] {
        oracle::demo::createDemoDatabase(path, {movements, 1});
        return movements;
    });
    std::printf("  generated in %.2f s (processor %.2f s) (%s)\n", made.elapsed, made.processor,
                path.c_str());
    return path;
}

void benchmark(const Options& options, std::int64_t movements) {
    std::printf("%lld movements\n", static_cast<long long>(movements));
    const std::string path = databaseFor(options, movements);
    const oracle::demo::DemoCredentials login;
    const std::string password = resetLogin(path, login.user);

    const Filters filters;
    auto session = oracle::ServerSession::connect({path, login.user, password});
    HandWrittenQuery plain(path, session->connection(), oracle::bench::DateIndex::Used);
    HandWrittenQuery keptOut(path, session->connection(), oracle::bench::DateIndex::KeptOut);
    std::printf("  every connection: %s\n", plain.settings().c_str());

    warmUp(path);
    std::vector<double> translatedTimes, plainTimes, keptOutTimes, plainRatios, keptOutRatios;
    for (int run = 1; run <= options.runs; ++run) {
        // Each run starts with another contestant, so that none always meets the same neighbour.
        Timing translated, byHand, byHandKeptOut;
        const std::function<void()> contestants[] = {
            [&] { translated = measure([&] { return runTranslated(*session, filters); }); },
            [&] { byHand = measure([&] { return plain.run(filters, login.user); }); },
            [&] { byHandKeptOut = measure([&] { return keptOut.run(filters, login.user); }); },
        };
        for (std::size_t i = 0; i < std::size(contestants); ++i)
            contestants[(std::size_t(run - 1) + i) % std::size(contestants)]();
        std::printf(
            "  run %d (%lld rows): translated %.3f s (processor %.3f s); hand-written %.3f s (processor "
            "%.3f s), ratio %.2f; hand-written without the date index %.3f s (processor %.3f s), ratio "
            "%.2f\n",
            run, static_cast<long long>(translated.rows), translated.elapsed, translated.processor,
            byHand.elapsed, byHand.processor, translated.elapsed / byHand.elapsed, byHandKeptOut.elapsed,
            byHandKeptOut.processor, translated.elapsed / byHandKeptOut.elapsed);
        for (const Timing& yardstick : {byHand, byHandKeptOut})
            if (yardstick.rows != translated.rows)
                throw std::runtime_error("the translated query read " + std::to_string(translated.rows) +
                                         " rows, a hand-written one " + std::to_string(yardstick.rows));
        translatedTimes.push_back(translated.elapsed);
        plainTimes.push_back(byHand.elapsed);
        keptOutTimes.push_back(byHandKeptOut.elapsed);
        plainRatios.push_back(translated.elapsed / byHand.elapsed);
        keptOutRatios.push_back(translated.elapsed / byHandKeptOut.elapsed);
    }
    std::printf(
        "  median of %d: translated %.3f s; hand-written %.3f s, ratio %.2f; hand-written without the "
        "date index %.3f s, ratio %.2f\n",
        options.runs, median(translatedTimes), median(plainTimes), median(plainRatios), median(keptOutTimes),
        median(keptOutRatios));
}

// A session as a host opens it with a deployment settings file: its login (server_name, user_name,
// password), then the role VARNO_USER with its password (role_password), which gives the rights on the data.
std::unique_ptr<oracle::ServerSession> sessionFrom(const std::string& settingsPath) {
    const varno::ModuleSettings settings = varno::ModuleSettings::loadFile(settingsPath);
    if (settings.serverName.empty())
        throw std::runtime_error(settingsPath + " names no database (server_name=)");
    auto session =
        oracle::ServerSession::connect({settings.serverName, settings.userName, settings.password});
    session->execute("SET ROLE VARNO_USER IDENTIFIED BY " + settings.rolePassword, {});
    return session;
}

void benchmarkOn(const Options& options) {
    auto session = sessionFrom(options.settings);
    std::vector<double> times;
    std::int64_t rows = 0;
    for (int run = 0; run < options.runs; ++run) {
        const Timing timing = measure([&] { return runTranslated(*session, Filters{}); });
        times.push_back(timing.elapsed);
        rows = timing.rows;
    }
    std::printf("movement query: %lld rows, median of %d runs %.3f s\n", static_cast<long long>(rows),
                options.runs, median(times));
}

std::vector<std::int64_t> sizes(const std::string& list) {
    std::vector<std::int64_t> result;
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        const std::int64_t movements = std::stoll(item);
        if (movements <= 0)
            throw std::invalid_argument("--movements takes positive counts, separated by commas: " + list);
        result.push_back(movements);
    }
    return result;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            throw std::invalid_argument(option + " needs a value");
        const std::string value = argv[i + 1];
        if (option == "--movements")
            options.movements = sizes(value);
        else if (option == "--runs")
            options.runs = std::max(1, std::stoi(value));
        else if (option == "--data-dir")
            options.dataDir = value;
        else if (option == "--settings")
            options.settings = value;
        else
            throw std::invalid_argument("unknown option " + option +
                                        " (usage: [--movements N[,N...]] [--runs R] [--data-dir DIR] | "
                                        "--settings FILE [--runs R])");
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as soon as it is measured
    // Before this program's own first connection, so that every contestant runs on SQLite set up as
    // the server sets it up.
    oracle::sql::prepareSqliteLibrary();
    try {
        const Options options = parse(argc, argv);
        if (!options.settings.empty()) {
            benchmarkOn(options);
            return 0;
        }
        for (std::int64_t movements : options.movements)
            benchmark(options, movements);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
