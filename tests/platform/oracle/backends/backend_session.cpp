/*
 * Opens sessions for tests that must give the same results on an embedded SQLite file and on the
 * PostgreSQL server named by VARNO_TEST_POSTGRES, and renders query values as strings so the two
 * back ends can be compared. Every session passes through withHostSettings, which runs the
 * language-settings block and then selects company 1 before the caller sees it. Plain sessions
 * share one embedded database and a server installation done once per program. Sessions with rows
 * get a database per statement list: a process-wide map on the embedded side, and a digest-named
 * server database that later programs reuse.
 */
#include "backend_session.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/postgres/postgres_connection.h"
#include "platform/oracle/postgres/postgres_engine.h"
#include "test_database.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

namespace varno::testing {

// A missing variable gives an empty string rather than null, so every caller can test availability
// with empty().
std::string postgresUrl() {
    const char* url = std::getenv("VARNO_TEST_POSTGRES");
    return url ? url : "";
}

namespace {

// A function-local static: built on the first call and shared by every later embedded session of
// the program.
const TestDatabase& embeddedDatabase() {
    static const TestDatabase database;
    return database;
}

constexpr const char* kServerRolePassword = "SEMVE0OE2OGTOJ7ZN9XHQYYWWE1V5";

// The session's language settings and company, as the host sets them.
std::unique_ptr<oracle::ServerSession> withHostSettings(std::unique_ptr<oracle::ServerSession> session) {
    // Both blocks run on every new session, so each one starts with the host's formats and on
    // company 1, whatever earlier sessions changed.
    session->execute("BEGIN VARNO.SET_NLS_PARAMETERS; END;", {});
    session->execute("BEGIN VARNO.PKG_VARNO.SET_EMPRESA(1); END;", {});
    return session;
}

// Statements run in order with no binds; a throwing statement ends the loop and leaves the earlier
// ones applied.
void runAll(oracle::ServerSession& session, const std::vector<std::string>& statements) {
    for (const std::string& statement : statements)
        session.execute(statement, {});
}

// The administrator's URL of another database of the test server.
std::string serverDatabaseUrl(const std::string& database) {
    const std::string url = postgresUrl();
    return url.substr(0, url.rfind('/') + 1) + database;
}

// An embedded database with the server's objects and no business rows, in a temporary folder removed at
// the program's end, and a login of it.
class EmptyEmbeddedDatabase {
public:
    EmptyEmbeddedDatabase() {
        // mkdtemp rewrites the six X's in place, so it needs the string's own writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "varno-rows-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder for a test database");
        m_folder = pattern;
        sqlite3* db = nullptr;
        const std::string path = (m_folder / "rows.db").string();
        // sqlite3_open can hand back a handle even when it fails, so it is closed before throwing.
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error("cannot create the test database " + path);
        }
        // The schema and the test user are written through this handle, which is closed before any
        // session opens the file by its path.
        oracle::administration::install(db);
        oracle::administration::createUser(db, m_login.user, m_login.password);
        sqlite3_close(db);
        m_login.serverName = path;
    }
    // Errors are swallowed because a destructor must not throw; for the static map this runs at
    // program exit.
    ~EmptyEmbeddedDatabase() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const oracle::Login& login() const { return m_login; }

private:
    std::filesystem::path m_folder;
    // The server name stays empty until the constructor knows the file's path.
    oracle::Login m_login{"", "VARNO_TESTE", "senha-de-teste"};
};

// The server's database for a set of statements, made when the server has none yet, one program at a
// time; the database's comment marks it complete, so that a program never uses one left half made. Its
// name carries a digest of the statements, so that changed statements get a database of their own.
std::string serverDatabaseWithRows(const std::vector<std::string>& statements) {
    std::string text;
    for (const std::string& statement : statements)
        text += statement + ";\n";
    char digest[17];
    // The hash is printed as 16 zero-padded hex digits; the 17-byte buffer holds them and the
    // terminator, e.g. a hash of 0x1f gives "varno_rows_000000000000001f".
    std::snprintf(digest, sizeof digest, "%016zx", std::hash<std::string>{}(text));
    const std::string name = std::string("varno_rows_") + digest;
    constexpr const char* kComplete = "rows of the tests, complete";

    // Creating and dropping the database go through a separate connection to the "postgres"
    // database, since a database cannot be dropped from a connection to itself.
    const oracle::PgConnection maintenance = oracle::postgres::logIn({postgresUrl(), "", ""}, "postgres");
    // A session-level advisory lock: a second program blocks here until the first one's connection
    // ends, so two programs never build the same database at once.
    oracle::postgres::execute(maintenance.get(), "SELECT pg_advisory_lock(741201)");
    const oracle::PgResult found = oracle::postgres::execute(
        maintenance.get(),
        "SELECT 1 FROM pg_database WHERE datname = $1 AND shobj_description(oid, 'pg_database') = $2",
        {name, kComplete});
    // No row means the database is absent or was left without its comment; FORCE drops it even
    // while other connections use it.
    if (PQntuples(found.get()) == 0) {
        oracle::postgres::execute(maintenance.get(), "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        oracle::postgres::execute(maintenance.get(), "CREATE DATABASE " + name);
        const oracle::Login administrator{serverDatabaseUrl(name), "", ""};
        oracle::PostgresEngine::install(administrator);
        // The statements run under the host settings, so their Oracle SQL reads ',' decimals and
        // DD/MM/YYYY dates as the embedded side does.
        runAll(*withHostSettings(oracle::ServerSession::connect(administrator)), statements);
        // The comment is written only after every statement succeeded; a throw before it leaves
        // the database unmarked, and the next program rebuilds it.
        oracle::postgres::execute(maintenance.get(),
                                  "COMMENT ON DATABASE " + name + " IS '" + kComplete + "'");
    }
    return name;
}

} // namespace

// Only the server can be missing; the embedded back end always gives an empty reason.
std::string unavailableBecause(BackEnd backEnd) {
    if (backEnd == BackEnd::Postgres && postgresUrl().empty())
        return "no PostgreSQL server for tests: start one with `eval \"$(scripts/postgres start)\"`, which "
               "sets VARNO_TEST_POSTGRES";
    return {};
}

std::string rolePassword(BackEnd backEnd) {
    return backEnd == BackEnd::Embedded ? embeddedDatabase().credentials().rolePassword : kServerRolePassword;
}

std::unique_ptr<oracle::ServerSession> openSession(BackEnd backEnd) {
    if (backEnd == BackEnd::Embedded) {
        const auto& login = embeddedDatabase().credentials();
        return withHostSettings(
            oracle::ServerSession::connect({embeddedDatabase().path(), login.user, login.password}));
    }
    // Installation and the role's password run once per program, on the first server session; if
    // the lambda throws, C++ runs the initialization again on the next call.
    static const bool installed = [] {
        const oracle::Login administrator{postgresUrl(), "", ""};
        oracle::PostgresEngine::install(administrator);
        oracle::PostgresEngine::setRolePassword(administrator, "VARNO_USER", kServerRolePassword);
        return true;
    }();
    (void)installed;
    return withHostSettings(oracle::ServerSession::connect({postgresUrl(), "", ""}));
}

std::unique_ptr<oracle::ServerSession> openSessionWithRows(BackEnd backEnd,
                                                           const std::vector<std::string>& statements) {
    if (backEnd == BackEnd::Postgres)
        return withHostSettings(
            oracle::ServerSession::connect({serverDatabaseUrl(serverDatabaseWithRows(statements)), "", ""}));
    // Keyed by the whole statement list, so each distinct list gets its own database file for the
    // program's life, removed when the map is destroyed at exit.
    static std::map<std::vector<std::string>, EmptyEmbeddedDatabase> databases;
    // try_emplace builds a database only for a new key; created tells whether its rows still need
    // inserting.
    auto [database, created] = databases.try_emplace(statements);
    auto session = withHostSettings(oracle::ServerSession::connect(database->second.login()));
    // Rows are inserted once, through the first session; later sessions for the same list find
    // them already there.
    if (created)
        runAll(*session, statements);
    return session;
}

std::string rendered(const oracle::Value& value) {
    char text[64];
    if (std::holds_alternative<std::monostate>(value))
        return "<null>";
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* number = std::get_if<double>(&value)) {
        // snprintf follows the C library's locale, not the session's settings, so 7 / 2 renders as
        // "3.5" although the session writes "3,5".
        std::snprintf(text, sizeof text, "%.15g", *number);
        return text;
    }
    if (const auto* date = std::get_if<oracle::Date>(&value)) {
        // Dates are compared as day counts, e.g. 01/12/2024 renders as "45627".
        std::snprintf(text, sizeof text, "%.15g", date->days);
        return text;
    }
    if (const auto* blob = std::get_if<oracle::Blob>(&value))
        return std::to_string(blob->size()) + " bytes";
    return std::get<std::string>(value);
}

std::vector<std::vector<std::string>> rowsOf(oracle::ServerSession& session, const std::string& query,
                                             const oracle::Binds& binds) {
    auto cursor = session.open(query, binds);
    std::vector<std::vector<std::string>> rows;
    // Each fetched row is rendered column by column, in the cursor's column order.
    while (cursor->fetch()) {
        std::vector<std::string> row;
        for (std::size_t column = 0; column < cursor->columns().size(); ++column)
            row.push_back(rendered(cursor->value(column)));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace varno::testing
