#include "platform/oracle/demo/demo_server.h"

#include "platform/oracle/error.h"
#include "platform/oracle/postgres/postgres_connection.h"
#include "platform/oracle/postgres/postgres_engine.h"
#include "platform/oracle/session.h"
#include "platform/oracle/sqlite_errors.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <utility>
#include <vector>

namespace oracle::demo {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBusinessRole = "varno_user";

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// A folder of its own under the temporary directory, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "varno-demo.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw Error(27040, "file create error, unable to create a scratch folder under " +
                                   fs::temp_directory_path().string());
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The database the administrator's URL names, created when the server does not have it yet.
void ensureDatabase(const Login& administrator) {
    const std::string name = postgres::databaseNamed(administrator.serverName);
    const PgConnection maintenance = postgres::logIn(administrator, "postgres");
    const PgResult found =
        postgres::execute(maintenance.get(), "SELECT 1 FROM pg_database WHERE datname = $1", {name});
    if (PQntuples(found.get()) == 0)
        postgres::execute(maintenance.get(), "CREATE DATABASE " + postgres::quoteIdentifier(name));
}

void refuseDatabaseWithData(PGconn* connection, const std::string& url) {
    const PgResult companies = postgres::execute(connection, "SELECT count(*) FROM varno_fis.empresa");
    if (std::string(PQgetvalue(companies.get(), 0, 0)) != "0")
        throw Error(955, "name is already used by an existing object (the database of " + url +
                             " already holds business data: write the demo data into a new database, or "
                             "drop this one first)");
}

// The demo login of a database: named after it, so that the demo databases of one server keep a login
// each (a second demo database leaves the first one's settings file working). Letters, digits and '_'
// only, and no longer than the 30 characters a user name has on Oracle.
std::string demoLoginFor(const std::string& database) {
    std::string name;
    for (unsigned char c : database.substr(0, 25))
        name += std::isalnum(c) && c < 128 ? char(std::tolower(c)) : '_';
    return name + "_demo";
}

// The demo login: a login of the server that gets the rights on the business data only by enabling the
// role VARNO_USER with its password (a member of it that inherits nothing), with the demo user's company
// grants and pending documents under its own name. The password goes to the server as a SCRAM verifier,
// never as clear text. A role of that name that is no demo login is left alone.
void createDemoLogin(PGconn* connection, const std::string& database, const std::string& demoUser,
                     const DemoCredentials& credentials) {
    const std::string login = lower(credentials.user);
    const PgResult existing = postgres::execute(
        connection,
        "SELECT NOT r.rolsuper AND EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.member = r.oid "
        "AND m.roleid = $2::regrole) FROM pg_roles r WHERE r.rolname = $1",
        {login, std::string(kBusinessRole)});
    if (PQntuples(existing.get()) > 0 && std::string(PQgetvalue(existing.get(), 0, 0)) != "t")
        throw Error(1920, "user name '" + upper(login) +
                              "' conflicts with another user or role name (the server has a role " + login +
                              " that is no demo login: drop it, or write the demo data into a database of "
                              "another name)");
    char* verifier =
        PQencryptPasswordConn(connection, credentials.password.c_str(), login.c_str(), "scram-sha-256");
    if (!verifier)
        throw postgres::errorFrom(connection, nullptr);
    char* literal = PQescapeLiteral(connection, verifier, std::strlen(verifier));
    PQfreemem(verifier);
    const std::string password = literal;
    PQfreemem(literal);
    const std::string role = postgres::quoteIdentifier(login);
    postgres::execute(connection, std::string(PQntuples(existing.get()) > 0 ? "ALTER" : "CREATE") + " ROLE " +
                                      role + " LOGIN NOINHERIT PASSWORD " + password);
    postgres::execute(connection, "GRANT " + std::string(kBusinessRole) + " TO " + role +
                                      "; GRANT CONNECT, TEMPORARY ON DATABASE " +
                                      postgres::quoteIdentifier(database) + " TO " + role);
    for (const char* table : {"varno.usuario_empresa", "varno_fis.ctb_online_pendencia"})
        postgres::execute(connection, std::string("UPDATE ") + table + " SET usuario = $1 WHERE usuario = $2",
                          {upper(login), upper(demoUser)});
}

// The indexes and the key and uniqueness constraints of the business tables, dropped for the bulk load
// and made again once the rows are in: one sorted build per index is much faster than keeping every
// index up to date row by row. The load runs in one transaction, so nobody sees the tables without them.
class DeferredIndexes {
public:
    // Records how to make each index again and drops it.
    explicit DeferredIndexes(PGconn* connection) : m_connection(connection) {
        const PgResult indexes = postgres::execute(
            connection,
            "WITH tables AS (SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE c.relkind = 'r' AND n.nspname IN ('varno', 'varno_fin', 'varno_fis', 'varno_ger', "
            "'varno_mat')) "
            "SELECT format('ALTER TABLE %s DROP CONSTRAINT %I', k.conrelid::regclass, k.conname), "
            "format('ALTER TABLE %s ADD CONSTRAINT %I %s', k.conrelid::regclass, k.conname, "
            "pg_get_constraintdef(k.oid)) "
            "FROM pg_constraint k WHERE k.contype IN ('p', 'u') AND k.conrelid IN (SELECT oid FROM tables) "
            "UNION ALL "
            "SELECT format('DROP INDEX %s', i.indexrelid::regclass), pg_get_indexdef(i.indexrelid) "
            "FROM pg_index i WHERE i.indrelid IN (SELECT oid FROM tables) "
            "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid)");
        std::string drops;
        for (int row = 0; row < PQntuples(indexes.get()); ++row) {
            drops += std::string(PQgetvalue(indexes.get(), row, 0)) + ";";
            m_creations.emplace_back(PQgetvalue(indexes.get(), row, 1));
        }
        if (!drops.empty())
            postgres::execute(connection, drops);
    }

    // Builds every index again over the loaded rows, with memory enough to sort a large table at once.
    void restore() {
        postgres::execute(m_connection, "SET LOCAL maintenance_work_mem = '256MB'");
        for (const std::string& creation : m_creations)
            postgres::execute(m_connection, creation);
    }

private:
    PGconn* m_connection;
    std::vector<std::string> m_creations;
};

// A number as the shortest text that reads back as the same double.
std::string numberText(double number) {
    char text[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, number);
        if (std::strtod(text, nullptr) == number)
            break;
    }
    return text;
}

// Copies the rows of the scratch file's tables into the server's tables of the same names with COPY,
// each value written as the server's column takes it: day counts as timestamps, empty texts as NULL
// (Oracle has no empty text), binary values in hex.
class TableCopier {
public:
    TableCopier(sqlite3* source, PGconn* target) : m_source(source), m_target(target) {}

    void copyAll() {
        const PgResult columns =
            postgres::execute(m_target, "SELECT c.table_schema, c.table_name, c.column_name, c.data_type "
                                        "FROM information_schema.columns c JOIN information_schema.tables t "
                                        "ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
                                        "WHERE t.table_type = 'BASE TABLE' AND c.table_schema IN "
                                        "('varno', 'varno_fin', 'varno_fis', 'varno_ger', 'varno_mat') "
                                        "ORDER BY c.table_schema, c.table_name, c.ordinal_position");
        Table table;
        for (int row = 0; row < PQntuples(columns.get()); ++row) {
            const std::string name =
                std::string(PQgetvalue(columns.get(), row, 0)) + "." + PQgetvalue(columns.get(), row, 1);
            if (name != table.name) {
                copy(table);
                table = Table{name, {}, {}};
            }
            const std::string column = PQgetvalue(columns.get(), row, 2);
            if (column == "rowid")
                continue;
            table.columns.push_back(column);
            table.timestamps.push_back(std::string(PQgetvalue(columns.get(), row, 3)).rfind("timestamp", 0) ==
                                       0);
        }
        copy(table);
    }

private:
    struct Table {
        std::string name; // schema.table
        std::vector<std::string> columns;
        std::vector<bool> timestamps;
    };

    void copy(const Table& table) {
        if (table.name.empty())
            return;
        std::string selected;
        for (const std::string& column : table.columns)
            selected += ", \"" + upper(column) + "\"";
        const std::string source = "\"" + upper(table.name) + "\"";
        // The row's ROWID comes along where the file keeps one, so that ROWID names the same row on both.
        bool withRowid = true;
        SqliteStatement statement = prepare("SELECT rowid" + selected + " FROM " + source);
        if (!statement) {
            withRowid = false;
            statement = prepare("SELECT " + selected.substr(2) + " FROM " + source);
        }
        if (!statement)
            return; // a table of the server alone (its role passwords)

        std::string targetColumns = withRowid ? "rowid" : "";
        for (const std::string& column : table.columns)
            targetColumns += (targetColumns.empty() ? "" : ", ") + column;
        // Emptied in the load's own transaction, the table takes its rows already frozen: the first
        // reads after the load need not mark every row as committed.
        postgres::execute(m_target, "TRUNCATE " + table.name);
        const PgResult started(PQexec(
            m_target, ("COPY " + table.name + " (" + targetColumns + ") FROM STDIN WITH (FREEZE)").c_str()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            throw postgres::errorFrom(m_target, started.get());
        const int offset = withRowid ? 1 : 0;
        std::string buffer;
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            if (withRowid)
                buffer += std::to_string(sqlite3_column_int64(statement.get(), 0));
            for (std::size_t column = 0; column < table.columns.size(); ++column) {
                if (withRowid || column > 0)
                    buffer += '\t';
                appendValue(buffer, statement.get(), int(column) + offset, table.timestamps[column]);
            }
            buffer += '\n';
            if (buffer.size() > (1 << 20))
                send(buffer);
        }
        if (rc != SQLITE_DONE) {
            PQputCopyEnd(m_target, "the demo data could not be read");
            PgResult(PQgetResult(m_target));
            throw errorFromSqlite(m_source);
        }
        send(buffer);
        if (PQputCopyEnd(m_target, nullptr) != 1)
            throw postgres::errorFrom(m_target, nullptr);
        const PgResult result(PQgetResult(m_target));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            throw postgres::errorFrom(m_target, result.get());
        if (withRowid)
            postgres::execute(m_target, "SELECT setval(pg_get_serial_sequence('" + table.name +
                                            "', 'rowid'), COALESCE(max(rowid), 0) + 1, false) FROM " +
                                            table.name);
    }

    SqliteStatement prepare(const std::string& text) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_source, text.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return nullptr;
        return SqliteStatement(statement);
    }

    void send(std::string& buffer) {
        if (!buffer.empty() && PQputCopyData(m_target, buffer.data(), int(buffer.size())) != 1)
            throw postgres::errorFrom(m_target, nullptr);
        buffer.clear();
    }

    static void appendValue(std::string& buffer, sqlite3_stmt* statement, int column, bool timestamp) {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            buffer += "\\N";
            return;
        case SQLITE_INTEGER:
            buffer += timestamp ? postgres::timestampText(double(sqlite3_column_int64(statement, column)))
                                : std::to_string(sqlite3_column_int64(statement, column));
            return;
        case SQLITE_FLOAT:
            buffer += timestamp ? postgres::timestampText(sqlite3_column_double(statement, column))
                                : numberText(sqlite3_column_double(statement, column));
            return;
        case SQLITE_BLOB: {
            static constexpr char Hex[] = "0123456789abcdef";
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
            buffer += "\\\\x";
            for (int i = 0; i < sqlite3_column_bytes(statement, column); ++i) {
                buffer += Hex[bytes[i] >> 4];
                buffer += Hex[bytes[i] & 15];
            }
            return;
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            if (!*text) {
                buffer += "\\N";
                return;
            }
            for (; *text; ++text) {
                switch (*text) {
                case '\\':
                    buffer += "\\\\";
                    break;
                case '\t':
                    buffer += "\\t";
                    break;
                case '\n':
                    buffer += "\\n";
                    break;
                case '\r':
                    buffer += "\\r";
                    break;
                default:
                    buffer += *text;
                }
            }
        }
        }
    }

    sqlite3* m_source;
    PGconn* m_target;
};

} // namespace

std::string serverUrlWithoutLogin(const std::string& url) {
    return std::regex_replace(url, std::regex(R"(^(postgres(ql)?://)[^@/]*@)"), "$1");
}

DemoCredentials createDemoServerDatabase(const std::string& administratorUrl, const DemoOptions& options) {
    const Login administrator{administratorUrl, "", ""};
    ensureDatabase(administrator);
    PostgresEngine::install(administrator);
    const PgConnection connection = postgres::logIn(administrator);
    refuseDatabaseWithData(connection.get(), serverUrlWithoutLogin(administratorUrl));

    const ScratchFolder scratch;
    const std::string file = (scratch.path() / "demo.db").string();
    const std::string database = postgres::databaseNamed(administratorUrl);
    DemoCredentials credentials = createDemoDatabase(file, options);
    const std::string fileUser = std::exchange(credentials.user, upper(demoLoginFor(database)));
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, SqliteCloser> source(opened);
    if (rc != SQLITE_OK)
        throw errorFromSqlite(opened);

    postgres::execute(connection.get(), "SET client_min_messages = warning; BEGIN");
    postgres::execute(connection.get(), "SELECT pg_advisory_xact_lock(741200)"); // one installer at a time
    refuseDatabaseWithData(connection.get(), serverUrlWithoutLogin(administratorUrl));
    DeferredIndexes indexes(connection.get());
    TableCopier(source.get(), connection.get()).copyAll();
    createDemoLogin(connection.get(), database, fileUser, credentials);
    indexes.restore();
    postgres::execute(connection.get(), "COMMIT");
    postgres::execute(connection.get(), "ANALYZE");
    PostgresEngine::setRolePassword(administrator, "VARNO_USER", credentials.rolePassword);
    return credentials;
}

} // namespace oracle::demo
