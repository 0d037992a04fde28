#include "platform/oracle/sqlite_arms.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/error.h"
#include "platform/oracle/packed_rows.h"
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
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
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
    return !*m_open && sqlite3_txn_state(session, "main") != SQLITE_TXN_WRITE;
}

// One arm of an open query: its statement on a worker's connection and the batches of rows the
// worker has read ahead of the merge.
struct ArmWorkers::Arm {
    // The reading side: the arm's worker while the workers run, the merge once they have stopped.
    sqlite3_stmt* statement = nullptr;
    bool positioned = false; // the statement stands on a row not yet read
    bool exhausted = false;  // every row read from the statement

    // Shared, under the cursor's lock.
    std::deque<RowBatch> ready; // read, waiting for the merge
    bool finished = false;      // the last batch is in `ready`
    std::optional<Error> failure;

    // The merge's own: the batch it merges, and its current row.
    RowBatch merging;
    std::size_t next = 0;
};

// The arms' rows in the query's order. Each worker starts the arms it takes (running them up to their
// first row: reading, joining and ordering their rows) and then reads their rows out in batches, a
// bounded number ahead; the session merges the batches: the arm whose next row comes first by the
// query's keys gives the next row, ties going to the earlier arm.
class ArmWorkers::MergedCursor final : public Cursor {
public:
    MergedCursor(ArmWorkers& workers, std::shared_ptr<const sql::Statement> query)
        : m_workers(workers), m_query(std::move(query)), m_arms(queryOf().arms.readingWholeTables.size()) {
        for (std::size_t c = 0; c < columns().size(); ++c)
            m_kept.push_back(c);
        for (const sql::MergeKey& key : queryOf().arms.keys)
            m_kept.push_back(key.column);
        *m_workers.m_open = this;
    }
    ~MergedCursor() override {
        stopReading();
        for (Arm& arm : m_arms)
            sqlite3_finalize(arm.statement);
        *m_workers.m_open = nullptr;
    }
    MergedCursor(const MergedCursor&) = delete;
    MergedCursor& operator=(const MergedCursor&) = delete;

    const std::vector<sql::ColumnInfo>& columns() const override { return queryOf().columns; }

    // Starts the arms on the workers, each worker a thread of its own, and returns once every arm
    // stands on its first row; the first failure, if any, is thrown.
    void start(const std::vector<std::string>& armTexts, const Binds& binds) {
        for (std::size_t w = 0; w < m_workers.m_workers.size(); ++w)
            m_threads.emplace_back([this, w, &armTexts, &binds] { work(w, armTexts, binds); });
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_workersStarted == m_threads.size(); });
        }
        for (Arm& arm : m_arms)
            if (arm.failure)
                throw *arm.failure;
        for (std::size_t arm = 0; arm < m_arms.size(); ++arm)
            if (nextRow(arm))
                push(arm);
    }

    bool fetch() override {
        if (m_rest)
            return m_rest->read(m_row, columns().size());
        if (m_current) {
            if (nextRow(*m_current))
                push(*m_current);
            m_current.reset();
        }
        if (m_heap.empty())
            return false;
        std::pop_heap(m_heap.begin(), m_heap.end(),
                      [this](std::size_t a, std::size_t b) { return later(a, b); });
        m_current = m_heap.back();
        m_heap.pop_back();
        return true;
    }

    Value value(std::size_t column) const override {
        return typedValue(m_rest ? m_row.at(column) : stored(*m_current, column), columns().at(column));
    }

    // Reads the rows still to come into a temporary file and ends the arms' reads of the database, so
    // that the session can write to it: a write waits for every reader of the file to finish.
    void releaseDatabase() {
        if (m_rest)
            return;
        stopReading(); // the merge reads the rest itself
        auto rest = std::make_unique<RowFile>();
        if (m_current)
            m_row = currentRow();
        while (fetch())
            rest->write(currentRow());
        rest->rewind();
        for (Arm& arm : m_arms)
            sqlite3_finalize(std::exchange(arm.statement, nullptr));
        m_heap.clear();
        m_current.reset();
        m_rest = std::move(rest);
    }

private:
    static constexpr std::size_t kRowsPerBatch = 512;
    static constexpr std::size_t kBatchesAhead = 2;

    const sql::Query& queryOf() const { return std::get<sql::Query>(*m_query); }

    // A worker's thread: it starts the arms not yet taken, one after another, then reads out the rows
    // of the arms it started whenever the merge has room for them.
    void work(std::size_t worker, const std::vector<std::string>& armTexts, const Binds& binds) {
        sqlite3* db = m_workers.m_workers[worker]->db;
        std::vector<std::size_t> started;
        for (std::size_t index = m_nextArm++; index < m_arms.size(); index = m_nextArm++) {
            Arm& arm = m_arms[index];
            try {
                arm.statement = prepareBound(db, armTexts[index], queryOf().parameters, binds);
                const int rc = sqlite3_step(arm.statement);
                if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                    throw errorFromSqlite(db);
                arm.positioned = rc == SQLITE_ROW;
                arm.exhausted = arm.finished = rc == SQLITE_DONE;
                started.push_back(index);
            } catch (...) {
                arm.failure = failureOf(std::current_exception());
                m_nextArm = m_arms.size(); // the query fails: the arms not started stay so
            }
        }
        {
            std::lock_guard lock(m_mutex);
            ++m_workersStarted;
        }
        m_changed.notify_all();
        readAhead(started);
    }

    void readAhead(const std::vector<std::size_t>& started) {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            // The arm the merge is closest to running out of.
            Arm* emptiest = nullptr;
            bool unfinished = false;
            for (std::size_t index : started) {
                Arm& arm = m_arms[index];
                if (arm.finished || arm.failure)
                    continue;
                unfinished = true;
                if (arm.ready.size() < kBatchesAhead &&
                    (!emptiest || arm.ready.size() < emptiest->ready.size()))
                    emptiest = &arm;
            }
            if (!unfinished)
                return;
            if (!emptiest) {
                m_changed.wait(lock);
                continue;
            }
            RowBatch batch = takeSpare();
            lock.unlock();
            std::optional<Error> failure;
            try {
                readBatch(*emptiest, batch);
            } catch (...) {
                failure = failureOf(std::current_exception());
            }
            lock.lock();
            emptiest->ready.push_back(std::move(batch));
            emptiest->finished = emptiest->exhausted;
            emptiest->failure = std::move(failure);
            m_changed.notify_all();
        }
    }

    // A batch to fill: one the merge has finished, or a new one. Called under the lock.
    RowBatch takeSpare() {
        if (m_spares.empty())
            return {};
        RowBatch batch = std::move(m_spares.back());
        m_spares.pop_back();
        return batch;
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

    // Up to a batch of the arm's next rows (none once the arm is exhausted), each with its result
    // columns and then its order keys.
    void readBatch(Arm& arm, RowBatch& batch) const {
        batch.clear();
        while (batch.size() < kRowsPerBatch && !arm.exhausted) {
            if (!arm.positioned) {
                const int rc = sqlite3_step(arm.statement);
                if (rc == SQLITE_DONE) {
                    arm.exhausted = true;
                    break;
                }
                if (rc != SQLITE_ROW)
                    throw errorFromSqlite(sqlite3_db_handle(arm.statement));
            }
            arm.positioned = false;
            batch.append(arm.statement, m_kept);
        }
    }

    // Moves the arm to its next row; false once it has none. Waits for its worker when the rows read
    // ahead are used up; once the workers have stopped, the merge reads the arm itself.
    bool nextRow(std::size_t index) {
        Arm& arm = m_arms[index];
        if (++arm.next < arm.merging.size())
            return true;
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!arm.ready.empty()) {
                m_spares.push_back(std::exchange(arm.merging, std::move(arm.ready.front())));
                arm.ready.pop_front();
                arm.next = 0;
                m_changed.notify_all();
                if (!arm.merging.empty())
                    return true;
            } else if (arm.failure) {
                throw *arm.failure;
            } else if (arm.finished) {
                return false;
            } else if (m_threads.empty()) {
                readBatch(arm, arm.ready.emplace_back(takeSpare()));
                arm.finished = arm.exhausted;
            } else {
                m_changed.wait(lock);
            }
        }
    }

    // The value of an arm's current row at a column kept (result columns, then the order keys).
    StoredValue stored(std::size_t arm, std::size_t column) const {
        return m_arms[arm].merging.at(m_arms[arm].next * m_kept.size() + column);
    }

    // The current row's result columns, as a batch of one row.
    RowBatch currentRow() const {
        std::vector<StoredValue> values;
        for (std::size_t c = 0; c < columns().size(); ++c)
            values.push_back(stored(*m_current, c));
        RowBatch row;
        row.append(values);
        return row;
    }

    void stopReading() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }

    // Whether arm a's row comes after arm b's: by the query's keys, ties to the earlier arm.
    bool later(std::size_t a, std::size_t b) const {
        const std::vector<sql::MergeKey>& keys = queryOf().arms.keys;
        const std::size_t first = columns().size();
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (const int order = compareKey(stored(a, first + k), stored(b, first + k), keys[k]); order != 0)
                return order > 0;
        return a > b;
    }

    void push(std::size_t arm) {
        m_heap.push_back(arm);
        std::push_heap(m_heap.begin(), m_heap.end(),
                       [this](std::size_t a, std::size_t b) { return later(a, b); });
    }

    ArmWorkers& m_workers;
    std::shared_ptr<const sql::Statement> m_query;
    std::vector<Arm> m_arms;
    std::vector<std::size_t> m_kept; // the arms' columns read out: the result columns, then the keys
    std::atomic<std::size_t> m_nextArm{0};

    std::mutex m_mutex; // guards the arms' shared part, the spare batches and the counts below
    std::condition_variable m_changed;
    std::size_t m_workersStarted = 0;
    bool m_stopping = false;
    std::vector<RowBatch> m_spares; // batches the merge has finished, to be filled again
    std::vector<std::thread> m_threads;

    std::vector<std::size_t> m_heap; // arms with a row waiting, the first in the query's order on top
    std::optional<std::size_t> m_current;
    std::unique_ptr<RowFile> m_rest; // the rows still to come, once the arms have let go of the database
    RowBatch m_row;                  // the current row, read back from m_rest
};

void ArmWorkers::releaseDatabase() {
    if (*m_open)
        (*m_open)->releaseDatabase();
}

std::unique_ptr<Cursor> ArmWorkers::open(sqlite3* session, std::shared_ptr<const sql::Statement> query,
                                         const std::vector<std::string>& armTexts, const Binds& binds) {
    for (const auto& worker : m_workers)
        copySessionTables(session, worker->db);

    // The session's read of the file, held until every arm has started its own: no change can be
    // written in between, so all arms read the same state.
    Statement sessionRead(session, "SELECT 1 FROM sqlite_master");
    sessionRead.step();

    auto cursor = std::make_unique<MergedCursor>(*this, std::move(query));
    cursor->start(armTexts, binds);
    return cursor;
}

} // namespace oracle
