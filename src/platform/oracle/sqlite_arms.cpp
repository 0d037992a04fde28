#include "platform/oracle/sqlite_arms.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/error.h"
#include "platform/oracle/ordered_runs.h"
#include "platform/oracle/schema/server_objects.h"
#include "platform/oracle/server_objects.h"
#include "platform/oracle/session.h"
#include "platform/oracle/sql/sqlite_catalog.h"
#include "platform/oracle/sql/sqlite_statement.h"
#include "platform/oracle/sqlite_cursor.h"
#include "platform/oracle/sqlite_errors.h"
#include "platform/oracle/statement_runner.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>

namespace oracle {

namespace {

// Each worker's page cache, which is also how much of an arm's rows it orders in memory before it
// writes them to a temporary file: the arms of one query stay within a bounded share of memory.
constexpr const char* kWorkerSettings = "PRAGMA cache_size=-4096; PRAGMA mmap_size=0";
constexpr unsigned kMostWorkers = 4;

// The statements the session runs for the arms fail with the engine's own error.
class Statement : public sql::SqliteStatement {
public:
    Statement(sqlite3* db, std::string_view text) : SqliteStatement(db, text, errorFromSqlite) {}
};

std::string quoted(const char* name) {
    std::string result = "\"";
    for (const char* c = name; *c; ++c)
        result += *c == '"' ? std::string("\"\"") : std::string(1, *c);
    return result + "\"";
}

// Makes the worker's temporary tables hold what the session's hold now (the key lists a query reads).
void copySessionTables(sqlite3* session, sqlite3* worker) {
    Statement tables(session, "SELECT name, sql FROM sqlite_temp_master WHERE type = 'table'");
    while (tables.step()) {
        const std::string name = quoted(reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0)));
        const std::string ddl = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 1));
        // The schema keeps the text as "CREATE TABLE name (...)", without the TEMP the session wrote.
        administration::runScript(worker, "CREATE TEMP TABLE IF NOT EXISTS " +
                                              ddl.substr(std::strlen("CREATE TABLE ")));
        administration::runScript(worker, "DELETE FROM temp." + name);
        Statement rows(session, "SELECT * FROM temp." + name);
        const int columns = sqlite3_column_count(rows.get());
        std::string insert = "INSERT INTO temp." + name + " VALUES (";
        for (int c = 0; c < columns; ++c)
            insert += c ? ", ?" : "?";
        Statement into(worker, insert + ")");
        while (rows.step()) {
            for (int c = 0; c < columns; ++c)
                sqlite3_bind_value(into.get(), c + 1, sqlite3_column_value(rows.get(), c));
            if (sqlite3_step(into.get()) != SQLITE_DONE)
                throw errorFromSqlite(worker);
            sqlite3_reset(into.get());
        }
    }
}

} // namespace

struct ArmWorkers::Worker {
    sqlite3* db = nullptr;
    std::unique_ptr<sql::SqliteCatalog> catalog; // the server functions' entries; workers translate nothing

    ~Worker() {
        catalog.reset();
        sqlite3_close_v2(db);
    }
};

std::unique_ptr<ArmWorkers> ArmWorkers::create(sqlite3* session, ServerSession& server) {
    const unsigned threads = std::min(std::thread::hardware_concurrency(), kMostWorkers);
    const char* file = sqlite3_db_filename(session, "main");
    if (threads < 2 || !file || !*file)
        return nullptr;
    // With a write-ahead log each connection reads the state of the moment it starts: the arms could
    // see different states. Only a file read under shared locks gives them one.
    {
        Statement mode(session, "PRAGMA journal_mode");
        if (!mode.step() ||
            sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0)), "wal") == 0)
            return nullptr;
    }
    std::unique_ptr<ArmWorkers> workers(new ArmWorkers);
    for (unsigned i = 0; i < threads; ++i) {
        auto worker = std::make_unique<Worker>();
        if (sqlite3_open_v2(file, &worker->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK)
            throw errorFromSqlite(worker->db);
        sqlite3_busy_timeout(worker->db, 5000);
        administration::runScript(worker->db, kWorkerSettings);
        administration::runScript(worker->db, schema::sessionObjectsDdl());
        sql::registerBuiltins(worker->db, server);
        worker->catalog = std::make_unique<sql::SqliteCatalog>(worker->db);
        registerServerFunctions(worker->db, server, *worker->catalog);
        workers->m_workers.push_back(std::move(worker));
    }
    return workers;
}

ArmWorkers::~ArmWorkers() = default;

bool ArmWorkers::available(sqlite3* session) const {
    return sqlite3_txn_state(session, "main") != SQLITE_TXN_WRITE;
}

// The arms' rows in the query's order. Each worker reads the arms it takes out of SQLite as they come
// and orders them a chunk at a time into runs (see RunBuilder); once every arm is read, the session
// merges the runs, ties going to the earlier arm and, within an arm, to the row read first.
class ArmWorkers::MergedCursor final : public Cursor {
public:
    MergedCursor(std::shared_ptr<const sql::Statement> query, const Binds& binds)
        : m_query(std::move(query)), m_binds(binds), m_armRuns(queryOf().arms.readingWholeTables.size()),
          m_failures(m_armRuns.size()) {
        for (std::size_t c = 0; c < columns().size(); ++c)
            m_kept.push_back(c);
        for (const sql::MergeKey& key : queryOf().arms.keys)
            m_kept.push_back(key.column);
        m_order = {m_kept.size(), columns().size(), queryOf().arms.keys};
    }
    MergedCursor(const MergedCursor&) = delete;
    MergedCursor& operator=(const MergedCursor&) = delete;

    const std::vector<sql::ColumnInfo>& columns() const override { return queryOf().columns; }

    // Reads every arm on the workers, each worker a thread of its own, and returns once all are read
    // and ordered; the first failure, if any, is thrown.
    void run(const std::vector<std::unique_ptr<Worker>>& workers) {
        std::vector<std::thread> threads;
        for (const auto& worker : workers)
            threads.emplace_back([this, db = worker->db] { work(db); });
        for (std::thread& thread : threads)
            thread.join();
        for (const std::optional<Error>& failure : m_failures)
            if (failure)
                throw *failure;
        std::vector<OrderedRun> runs;
        for (std::vector<OrderedRun>& armRuns : m_armRuns)
            std::move(armRuns.begin(), armRuns.end(), std::back_inserter(runs));
        m_armRuns.clear();
        m_merge.emplace(m_order, std::move(runs));
    }

    bool fetch() override { return m_merge->next(); }

    Value value(std::size_t column) const override {
        return typedValue(m_merge->value(column), columns().at(column));
    }

private:
    // How many bytes of packed rows a worker orders at once: the memory an arm's rows take while they
    // are read (see RunBuilder for what stays in memory until the merge).
    static constexpr std::size_t kChunkBytes = std::size_t(8) << 20;

    const sql::Query& queryOf() const { return std::get<sql::Query>(*m_query); }

    // A worker's thread: it reads the arms not yet taken, one after another.
    void work(sqlite3* db) {
        for (std::size_t arm = m_nextArm++; arm < m_armRuns.size(); arm = m_nextArm++) {
            sqlite3_stmt* statement = nullptr;
            try {
                statement =
                    prepareBound(db, queryOf().arms.readingWholeTables[arm], queryOf().parameters, m_binds);
                RunBuilder runs(m_order, kChunkBytes);
                int rc;
                while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
                    runs.append(statement, m_kept);
                if (rc != SQLITE_DONE)
                    throw errorFromSqlite(db);
                m_armRuns[arm] = runs.finish();
            } catch (...) {
                m_failures[arm] = failureOf(std::current_exception());
                m_nextArm = m_armRuns.size(); // the query fails: the arms not read stay so
            }
            sqlite3_finalize(statement);
        }
    }

    static Error failureOf(std::exception_ptr thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const Error& error) {
            return error;
        } catch (const std::exception& error) {
            return Error(codes::InternalError,
                         std::string("internal error code, arguments: [") + error.what() + "]");
        } catch (...) {
            return Error(codes::InternalError, "internal error code, arguments: [arm worker]");
        }
    }

    std::shared_ptr<const sql::Statement> m_query;
    const Binds m_binds;
    std::vector<std::size_t> m_kept; // the arms' columns read out: the result columns, then the keys
    RowOrder m_order;

    // While the workers read: each arm's runs and failure, written by the worker that took the arm.
    std::vector<std::vector<OrderedRun>> m_armRuns;
    std::vector<std::optional<Error>> m_failures;
    std::atomic<std::size_t> m_nextArm{0};

    std::optional<RunMerge> m_merge;
};

std::unique_ptr<Cursor> ArmWorkers::open(sqlite3* session, std::shared_ptr<const sql::Statement> query,
                                         const Binds& binds) {
    for (const auto& worker : m_workers)
        copySessionTables(session, worker->db);

    // The session's read of the file, held until every arm is read: no change can be written in
    // between, so all arms read the same state.
    Statement sessionRead(session, "SELECT 1 FROM sqlite_master");
    sessionRead.step();

    auto cursor = std::make_unique<MergedCursor>(std::move(query), binds);
    cursor->run(m_workers);
    return cursor;
}

} // namespace oracle
