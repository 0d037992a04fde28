#include "platform/oracle/sqlite_arms.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/error.h"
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
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// SQLite's order of two values that are not NULL: numbers, then texts (byte by byte), then blobs.
int compareValues(sqlite3_value* a, sqlite3_value* b) {
    auto rank = [](int type) {
        return type == SQLITE_INTEGER || type == SQLITE_FLOAT ? 0 : type == SQLITE_TEXT ? 1 : 2;
    };
    const int typeA = sqlite3_value_type(a), typeB = sqlite3_value_type(b);
    if (rank(typeA) != rank(typeB))
        return rank(typeA) < rank(typeB) ? -1 : 1;
    if (rank(typeA) == 0) {
        if (typeA == SQLITE_INTEGER && typeB == SQLITE_INTEGER) {
            const sqlite3_int64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
            return x < y ? -1 : x > y;
        }
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        return x < y ? -1 : x > y;
    }
    const void* x =
        rank(typeA) == 1 ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
    const void* y =
        rank(typeA) == 1 ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
    const int lengthA = sqlite3_value_bytes(a), lengthB = sqlite3_value_bytes(b);
    const int common = std::memcmp(x, y, std::size_t(std::min(lengthA, lengthB)));
    if (common != 0)
        return common;
    return lengthA < lengthB ? -1 : lengthA > lengthB;
}

int compareKey(sqlite3_value* x, sqlite3_value* y, const sql::MergeKey& key) {
    const bool nullX = sqlite3_value_type(x) == SQLITE_NULL, nullY = sqlite3_value_type(y) == SQLITE_NULL;
    if (nullX || nullY)
        return nullX == nullY ? 0 : (nullX == key.nullsFirst ? -1 : 1);
    const int order = compareValues(x, y);
    return key.descending ? -order : order;
}

// Rows written to an unnamed temporary file and read back in the same order.
class RowFile {
public:
    RowFile() : m_file(std::tmpfile()) {
        if (!m_file)
            throw Error(codes::TemporarySpace,
                        "unable to extend temp segment (a temporary file for an open query)");
    }
    ~RowFile() { std::fclose(m_file); }
    RowFile(const RowFile&) = delete;
    RowFile& operator=(const RowFile&) = delete;

    void write(const std::vector<Value>& row) {
        for (const Value& value : row) {
            put(static_cast<unsigned char>(value.index()));
            std::visit([this](const auto& v) { putValue(v); }, value);
        }
        if (std::ferror(m_file))
            throw Error(codes::TemporarySpace,
                        "unable to extend temp segment (a temporary file for an open query)");
    }
    void rewind() { std::rewind(m_file); }
    // The next row of `columns` values; false after the last.
    bool read(std::vector<Value>& row, std::size_t columns) {
        row.assign(columns, Value{});
        for (std::size_t c = 0; c < columns; ++c) {
            unsigned char kind = 0;
            if (std::fread(&kind, 1, 1, m_file) != 1)
                return false;
            switch (kind) {
            case 1:
                row[c] = get<std::int64_t>();
                break;
            case 2:
                row[c] = get<double>();
                break;
            case 3:
                row[c] = getBytes<std::string>();
                break;
            case 4:
                row[c] = Date{get<double>()};
                break;
            case 5:
                row[c] = getBytes<Blob>();
                break;
            default:
                break;
            }
        }
        return true;
    }

private:
    void put(unsigned char kind) { std::fwrite(&kind, 1, 1, m_file); }
    void putValue(std::monostate) {}
    void putValue(std::int64_t v) { std::fwrite(&v, sizeof v, 1, m_file); }
    void putValue(double v) { std::fwrite(&v, sizeof v, 1, m_file); }
    void putValue(const Date& v) { putValue(v.days); }
    template <typename Bytes> void putValue(const Bytes& bytes) {
        const std::uint32_t size = std::uint32_t(bytes.size());
        std::fwrite(&size, sizeof size, 1, m_file);
        std::fwrite(bytes.data(), 1, size, m_file);
    }
    template <typename T> T get() {
        T value{};
        std::fread(&value, sizeof value, 1, m_file);
        return value;
    }
    template <typename Bytes> Bytes getBytes() {
        Bytes bytes(get<std::uint32_t>(), 0);
        std::fread(bytes.data(), 1, bytes.size(), m_file);
        return bytes;
    }

    std::FILE* m_file;
};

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

// The arms' rows in the query's order: the arm whose current row comes first gives the next row.
class ArmWorkers::MergedCursor final : public Cursor {
public:
    MergedCursor(std::vector<sqlite3_stmt*> arms, std::shared_ptr<const sql::Statement> query,
                 std::shared_ptr<MergedCursor*> open)
        : m_arms(std::move(arms)), m_query(std::move(query)), m_open(std::move(open)), m_keys(m_arms.size()) {
        *m_open = this;
    }
    ~MergedCursor() override {
        finalizeArms();
        *m_open = nullptr;
    }
    MergedCursor(const MergedCursor&) = delete;
    MergedCursor& operator=(const MergedCursor&) = delete;

    const std::vector<sql::ColumnInfo>& columns() const override { return queryOf().columns; }

    // The arms started (each at its first row) by the workers side by side.
    void start(std::vector<std::optional<Error>> failures) {
        for (std::optional<Error>& failure : failures)
            if (failure)
                throw *failure;
        for (std::size_t arm = 0; arm < m_arms.size(); ++arm)
            if (sqlite3_stmt_busy(m_arms[arm]))
                push(arm);
    }

    bool fetch() override {
        if (m_rest)
            return m_rest->read(m_row, columns().size());
        return mergeNext();
    }

    Value value(std::size_t column) const override {
        if (m_rest)
            return m_row.at(column);
        return columnValue(m_arms[*m_current], column, columns().at(column));
    }

    // Reads the rows still to come into a temporary file and ends the arms' reads of the database, so
    // that the session can write to it: a write waits for every reader of the file to finish.
    void releaseDatabase() {
        if (m_rest)
            return;
        auto rest = std::make_unique<RowFile>();
        if (m_current)
            m_row = currentRow();
        while (mergeNext())
            rest->write(currentRow());
        rest->rewind();
        finalizeArms();
        m_rest = std::move(rest);
    }

private:
    const sql::Query& queryOf() const { return std::get<sql::Query>(*m_query); }

    bool mergeNext() {
        if (m_current) {
            sqlite3_stmt* arm = m_arms[*m_current];
            const int rc = sqlite3_step(arm);
            if (rc == SQLITE_ROW)
                push(*m_current);
            else if (rc != SQLITE_DONE)
                throw errorFromSqlite(sqlite3_db_handle(arm));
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

    std::vector<Value> currentRow() const {
        std::vector<Value> row;
        for (std::size_t c = 0; c < columns().size(); ++c)
            row.push_back(columnValue(m_arms[*m_current], c, columns()[c]));
        return row;
    }

    void finalizeArms() {
        for (sqlite3_stmt*& arm : m_arms)
            sqlite3_finalize(std::exchange(arm, nullptr));
        m_heap.clear();
        m_current.reset();
    }

    // Whether arm a's row comes after arm b's: by the query's keys, ties to the earlier arm.
    bool later(std::size_t a, std::size_t b) const {
        const std::vector<sql::MergeKey>& keys = queryOf().arms.keys;
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (const int order = compareKey(m_keys[a][k], m_keys[b][k], keys[k]); order != 0)
                return order > 0;
        return a > b;
    }

    // An arm with a new current row joins the heap with its keys (valid until the arm's next step).
    void push(std::size_t arm) {
        const std::vector<sql::MergeKey>& keys = queryOf().arms.keys;
        m_keys[arm].resize(keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k)
            m_keys[arm][k] = sqlite3_column_value(m_arms[arm], int(keys[k].column));
        m_heap.push_back(arm);
        std::push_heap(m_heap.begin(), m_heap.end(),
                       [this](std::size_t a, std::size_t b) { return later(a, b); });
    }

    std::vector<sqlite3_stmt*> m_arms;
    std::shared_ptr<const sql::Statement> m_query;
    std::shared_ptr<MergedCursor*> m_open;
    std::vector<std::vector<sqlite3_value*>> m_keys; // each arm's keys of its current row
    std::vector<std::size_t> m_heap; // arms with a row waiting, the first in the query's order on top
    std::optional<std::size_t> m_current;
    std::unique_ptr<RowFile> m_rest; // the rows still to come, once the arms have let go of the database
    std::vector<Value> m_row;        // the current row, read back from m_rest
};

void ArmWorkers::releaseDatabase() {
    if (*m_open)
        (*m_open)->releaseDatabase();
}

std::unique_ptr<Cursor> ArmWorkers::open(sqlite3* session, std::shared_ptr<const sql::Statement> query,
                                         const std::vector<std::string>& armTexts, const Binds& binds) {
    const sql::Query& translated = std::get<sql::Query>(*query);
    for (const auto& worker : m_workers)
        copySessionTables(session, worker->db);

    // The session's read of the file, held until every arm has started its own: no change can be
    // written in between, so all arms read the same state.
    Statement sessionRead(session, "SELECT 1 FROM sqlite_master");
    sessionRead.step();

    std::vector<sqlite3_stmt*> arms(armTexts.size(), nullptr);
    std::vector<std::optional<Error>> failures(armTexts.size());
    std::atomic<std::size_t> next{0};
    auto runArms = [&](sqlite3* db) {
        for (std::size_t arm = next++; arm < armTexts.size(); arm = next++) {
            try {
                arms[arm] = prepareBound(db, armTexts[arm], translated.parameters, binds);
                const int rc = sqlite3_step(arms[arm]);
                if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                    throw errorFromSqlite(db);
            } catch (const Error& error) {
                failures[arm] = error;
                next = armTexts.size(); // the query fails: the arms not started stay so
            } catch (const std::exception& error) {
                failures[arm] = Error(codes::InternalError,
                                      std::string("internal error code, arguments: [") + error.what() + "]");
                next = armTexts.size();
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < m_workers.size(); ++w)
        threads.emplace_back(runArms, m_workers[w]->db);
    runArms(m_workers.front()->db);
    for (std::thread& thread : threads)
        thread.join();

    auto cursor = std::make_unique<MergedCursor>(std::move(arms), std::move(query), m_open);
    cursor->start(std::move(failures));
    return cursor;
}

} // namespace oracle
