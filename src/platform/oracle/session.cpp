#include "platform/oracle/session.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/column_checks.h"
#include "platform/oracle/error.h"
#include "platform/oracle/schema/server_objects.h"
#include "platform/oracle/server_clock.h"
#include "platform/oracle/server_objects.h"
#include "platform/oracle/sql/sqlite_catalog.h"
#include "platform/oracle/sqlite_errors.h"
#include "platform/oracle/statement_runner.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace oracle {

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Closes a connection whose session could not be completed.
struct ConnectionGuard {
    sqlite3* db;
    ~ConnectionGuard() { sqlite3_close_v2(db); }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

} // namespace

std::unique_ptr<ServerSession> ServerSession::connect(const Login& login) {
    if (login.serverName.empty() || !std::filesystem::exists(login.serverName))
        throw Error(12154,
                    "TNS:could not resolve the connect identifier specified (" + login.serverName + ")");

    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(login.serverName.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        ConnectionGuard guard{raw};
        throw Error(12541,
                    "TNS:no listener (" + std::string(raw ? sqlite3_errmsg(raw) : "out of memory") + ")");
    }
    ConnectionGuard guard{raw};
    sqlite3_busy_timeout(raw, 5000);
    // Reports read large parts of the database: a generous page cache and memory-mapped reads
    // keep them off the system's read calls.
    administration::runScript(
        raw, "PRAGMA foreign_keys=ON; PRAGMA cache_size=-65536; PRAGMA mmap_size=1073741824");
    if (!administration::verifyUser(raw, login.user, login.password))
        throw Error(codes::InvalidLogin, "invalid username/password; logon denied");

    std::unique_ptr<ServerSession> session(new ServerSession(guard.release(), upper(login.user)));
    return session;
}

ServerSession::ServerSession(sqlite3* db, std::string user)
    : m_db(db), m_user(std::move(user)), m_catalog(std::make_unique<sql::SqliteCatalog>(db)) {
    try {
        administration::runScript(m_db, schema::sessionObjectsDdl());
        sql::registerBuiltins(m_db, *this);
        installColumnChecks(m_db);
        registerServerFunctions(*this, *m_catalog);
        m_translator = std::make_unique<sql::Translator>(*m_catalog);
    } catch (...) {
        sqlite3_close_v2(m_db);
        throw;
    }
}

ServerSession::~ServerSession() {
    m_translator.reset();
    m_catalog.reset();
    if (m_db)
        sqlite3_close_v2(m_db);
}

void ServerSession::sever() {
    m_translator.reset();
    m_catalog.reset();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

sqlite3* ServerSession::liveConnection() const {
    if (!m_db)
        throw Error(codes::NotConnected, "TNS:not connected");
    return m_db;
}

double ServerSession::now() const {
    return ServerClock::instance().now();
}

void ServerSession::setNlsParameters(char decimalSeparator, std::string dateFormat) {
    m_decimalSeparator = decimalSeparator;
    m_dateFormat = std::move(dateFormat);
}

std::shared_ptr<const sql::Statement> ServerSession::translate(std::string_view text) {
    liveConnection();
    return m_translator->translate(text);
}

Binds ServerSession::withStatementTime(const Binds& binds) const {
    Binds all = binds;
    all.push_back({std::string(sql::kStatementTimeParameter), Date{now()}});
    return all;
}

std::unique_ptr<Cursor> ServerSession::open(std::string_view text, const Binds& statementBinds) {
    const Binds binds = withStatementTime(statementBinds);
    auto statement = translate(text);
    m_onlineAccounting.beforeStatement(*this, *statement);
    const auto* query = std::get_if<sql::Query>(statement.get());
    if (!query)
        throw Error(24338, "statement handle not executed: the statement is not a query");
    return std::make_unique<Cursor>(prepareQuery(liveConnection(), *query, binds), std::move(statement));
}

std::int64_t ServerSession::execute(std::string_view text, const Binds& statementBinds) {
    const Binds binds = withStatementTime(statementBinds);
    auto statement = translate(text);
    m_onlineAccounting.beforeStatement(*this, *statement);
    struct Runner {
        ServerSession& session;
        const Binds& binds;
        std::int64_t operator()(const sql::Query& query) const {
            Cursor cursor(prepareQuery(session.liveConnection(), query, binds), nullptr);
            std::int64_t rows = 0;
            while (cursor.fetch())
                ++rows;
            return rows;
        }
        std::int64_t operator()(const sql::Dml& dml) const { return session.run(dml, binds); }
        std::int64_t operator()(const sql::Block& block) const {
            // A block is one unit on the server: all its steps take effect, or none.
            sqlite3* db = session.liveConnection();
            administration::runScript(db, "SAVEPOINT anonymous_block");
            try {
                for (const auto& step : block.steps) {
                    if (const auto* dml = std::get_if<sql::Dml>(&step))
                        session.run(*dml, binds);
                    else
                        session.call(std::get<sql::ProcedureCall>(step), binds);
                }
            } catch (...) {
                sqlite3_exec(db, "ROLLBACK TO anonymous_block; RELEASE anonymous_block", nullptr, nullptr,
                             nullptr);
                throw;
            }
            administration::runScript(db, "RELEASE anonymous_block");
            return 1;
        }
        std::int64_t operator()(const sql::SetRole& setRole) const {
            session.setRole(setRole);
            return 0;
        }
    };
    return std::visit(Runner{*this, binds}, *statement);
}

std::int64_t ServerSession::run(const sql::Dml& dml, const Binds& binds) {
    sqlite3* db = liveConnection();
    sqlite3_stmt* statement = prepareBound(db, dml.sqlite, dml.parameters, binds);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw errorFromSqlite(db);
    return sqlite3_changes64(db);
}

void ServerSession::call(const sql::ProcedureCall& call, const Binds& binds) {
    std::vector<Value> arguments;
    if (!call.argumentsQuery.empty()) {
        sql::Query query;
        query.sqlite = call.argumentsQuery;
        query.parameters = call.parameters;
        sqlite3_stmt* statement = prepareBound(liveConnection(), query.sqlite, query.parameters, binds);
        const int count = sqlite3_column_count(statement);
        query.columns.assign(std::size_t(count), sql::ColumnInfo{});
        Cursor cursor(statement, std::make_shared<const sql::Statement>(query));
        if (cursor.fetch())
            for (int i = 0; i < count; ++i)
                arguments.push_back(cursor.value(std::size_t(i)));
    }
    callServerProcedure(*this, call.qualifiedName, arguments);
}

void ServerSession::setRole(const sql::SetRole& setRole) {
    if (!administration::verifyRole(liveConnection(), setRole.role, setRole.password))
        throw Error(codes::InvalidPassword, "missing or invalid password for role '" + setRole.role + "'");
    m_enabledRole = setRole.role;
}

} // namespace oracle
