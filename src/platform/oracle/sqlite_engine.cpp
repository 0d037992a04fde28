#include "platform/oracle/sqlite_engine.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/column_checks.h"
#include "platform/oracle/error.h"
#include "platform/oracle/schema/server_objects.h"
#include "platform/oracle/server_objects.h"
#include "platform/oracle/session.h"
#include "platform/oracle/sql/sqlite_catalog.h"
#include "platform/oracle/sql/sqlite_library.h"
#include "platform/oracle/sqlite_arms.h"
#include "platform/oracle/sqlite_cursor.h"
#include "platform/oracle/sqlite_errors.h"
#include "platform/oracle/statement_runner.h"

#include <sqlite3.h>

#include <algorithm>

#include <filesystem>
#include <utility>

namespace oracle {

namespace {

// Closes a connection whose session could not be completed.
struct ConnectionGuard {
    sqlite3* db;
    ~ConnectionGuard() { sqlite3_close_v2(db); }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

bool inBusinessSchema(std::string_view table) {
    for (std::string_view schema : {"VARNO_FIN.", "VARNO_FIS.", "VARNO_GER.", "VARNO_MAT."}) {
        if (table.substr(0, schema.size()) == schema)
            return true;
    }
    return false;
}

// A table a statement reads or changes, and the schema it is in: "main" for the database file, "temp"
// for the session's own tables (which hide permanent ones of the same name); empty when SQLite names
// none (a table read only for its row count).
struct TableAccess {
    std::string table;
    std::string schema;
};

int noteAccess(void* accesses, int action, const char* table, const char*, const char* schema, const char*) {
    const bool change = action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE;
    if ((change || action == SQLITE_READ) && table)
        static_cast<std::vector<TableAccess>*>(accesses)->push_back({table, schema ? schema : ""});
    return SQLITE_OK;
}

// What a translated statement reads and changes: SQLite names each table to the authorizer while it
// prepares the statement.
std::vector<TableAccess> accessesOf(sqlite3* db, const std::string& sqliteText) {
    std::vector<TableAccess> accesses;
    sqlite3_set_authorizer(db, noteAccess, &accesses);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sqliteText.c_str(), -1, &statement, nullptr);
    sqlite3_finalize(statement);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    return accesses;
}

// A session's temporary table (which hides a permanent one of the same name).
bool isTemporary(sqlite3* db, const std::string& table) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = ?1", -1,
                           &statement, nullptr) != SQLITE_OK)
        throw errorFromSqlite(db);
    sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

bool inTheFile(sqlite3* db, const TableAccess& access) {
    return access.schema.empty() ? !isTemporary(db, access.table) : access.schema == "main";
}

bool touchesBusinessTables(sqlite3* db, const std::string& sqliteText) {
    const std::vector<TableAccess> accesses = accessesOf(db, sqliteText);
    return std::any_of(accesses.begin(), accesses.end(), [db](const TableAccess& access) {
        return inBusinessSchema(access.table) && inTheFile(db, access);
    });
}

} // namespace

std::unique_ptr<SqliteEngine> SqliteEngine::connect(const Login& login) {
    if (login.serverName.empty() || !std::filesystem::exists(login.serverName))
        throw Error(12154,
                    "TNS:could not resolve the connect identifier specified (" + login.serverName + ")");

    sql::prepareSqliteLibrary();
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(login.serverName.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        ConnectionGuard guard{raw};
        throw Error(12541,
                    "TNS:no listener (" + std::string(raw ? sqlite3_errmsg(raw) : "out of memory") + ")");
    }
    ConnectionGuard guard{raw};
    sqlite3_busy_timeout(raw, 5000);
    // A generous page cache for the session's own reads, and no memory map: every page a mapped
    // read faults in brings its neighbours along, so a walk over one index of a file the disk cache
    // already holds puts most of the file in the session's memory (a million movements: 100 MB more
    // for the same report, no faster). Long reads of the big tables run on the arm workers anyway.
    administration::runScript(raw, "PRAGMA foreign_keys=ON; PRAGMA cache_size=-65536; PRAGMA mmap_size=0");
    if (!administration::verifyUser(raw, login.user, login.password))
        throw Error(codes::InvalidLogin, "invalid username/password; logon denied");
    return std::unique_ptr<SqliteEngine>(new SqliteEngine(guard.release()));
}

SqliteEngine::SqliteEngine(sqlite3* db) : m_db(db), m_catalog(std::make_unique<sql::SqliteCatalog>(db)) {}

SqliteEngine::~SqliteEngine() {
    m_armWorkers.reset();
    m_translator.reset();
    m_catalog.reset();
    sqlite3_close_v2(m_db);
}

void SqliteEngine::attach(ServerSession& session) {
    administration::runScript(m_db, schema::sessionObjectsDdl());
    sql::registerBuiltins(m_db, session);
    installColumnChecks(m_db);
    registerServerFunctions(m_db, session, *m_catalog);
    m_translator = std::make_unique<sql::Translator>(*m_catalog);
    m_session = &session;
}

std::unique_ptr<Cursor> SqliteEngine::open(std::shared_ptr<const sql::Statement> statement,
                                           const Binds& binds) {
    const sql::Query& query = std::get<sql::Query>(*statement);
    const std::string& text = queryTextFor(m_db, query, binds);
    // A query that reads most of its tables and can be split runs its arms side by side.
    if (&text == &query.sqliteReadingWholeTables && !query.arms.readingWholeTables.empty() && armWorkers() &&
        m_armWorkers->available(m_db))
        return m_armWorkers->open(m_db, statement, binds);
    return std::make_unique<SqliteCursor>(prepareBound(m_db, text, query.parameters, binds),
                                          std::move(statement));
}

ArmWorkers* SqliteEngine::armWorkers() {
    if (!m_armWorkersTried) {
        m_armWorkersTried = true;
        try {
            m_armWorkers = ArmWorkers::create(m_db, *m_session);
        } catch (const Error&) {
            // Without workers (the file refuses more connections) queries run as one statement.
        }
    }
    return m_armWorkers.get();
}

std::int64_t SqliteEngine::run(const sql::Dml& dml, const Binds& binds) {
    sqlite3_stmt* statement = prepareBound(m_db, dml.sqlite, dml.parameters, binds);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw errorFromSqlite(m_db);
    return sqlite3_changes64(m_db);
}

std::vector<Value> SqliteEngine::arguments(const sql::ProcedureCall& call, const Binds& binds) {
    std::vector<Value> values;
    if (call.argumentsQuery.empty())
        return values;
    sql::Query query;
    query.sqlite = call.argumentsQuery;
    query.parameters = call.parameters;
    sqlite3_stmt* statement = prepareBound(m_db, query.sqlite, query.parameters, binds);
    const int count = sqlite3_column_count(statement);
    query.columns.assign(std::size_t(count), sql::ColumnInfo{});
    SqliteCursor cursor(statement, std::make_shared<const sql::Statement>(query));
    if (cursor.fetch())
        for (int i = 0; i < count; ++i)
            values.push_back(cursor.value(std::size_t(i)));
    return values;
}

void SqliteEngine::beginUnit() {
    administration::runScript(m_db, "SAVEPOINT anonymous_block");
}

void SqliteEngine::commitUnit() {
    administration::runScript(m_db, "RELEASE anonymous_block");
}

void SqliteEngine::rollbackUnit() {
    sqlite3_exec(m_db, "ROLLBACK TO anonymous_block; RELEASE anonymous_block", nullptr, nullptr, nullptr);
}

bool SqliteEngine::verifyRole(const std::string& role, const std::string& password) {
    return administration::verifyRole(m_db, role, password);
}

bool SqliteEngine::touchesBusinessData(const sql::Statement& statement) {
    if (const auto* query = std::get_if<sql::Query>(&statement))
        return touchesBusinessTables(m_db, query->sqlite);
    if (const auto* dml = std::get_if<sql::Dml>(&statement))
        return touchesBusinessTables(m_db, dml->sqlite);
    if (const auto* block = std::get_if<sql::Block>(&statement)) {
        for (const auto& step : block->steps) {
            const auto* dml = std::get_if<sql::Dml>(&step);
            if (dml && touchesBusinessTables(m_db, dml->sqlite))
                return true;
        }
    }
    return false;
}

} // namespace oracle
