#pragma once

#include "platform/oracle/engine.h"

#include <memory>
#include <string>
#include <string_view>

struct pg_conn;

namespace oracle {

class PostgresCatalog;
struct Login;

// A session on a PostgreSQL server: one connection, whose temporary tables hold the session's hand-over
// rows, key list and inconsistencies, and whose settings varno.* the server's functions read (current
// company, language settings). Statements are translated into PostgreSQL's dialect.
class PostgresEngine final : public Engine {
public:
    // Whether a server name names a PostgreSQL server: postgresql://HOST:PORT/DBNAME.
    static bool names(std::string_view serverName);
    // Logs in: the login's user and password, else what the URL and libpq's usual places give
    // (PGUSER, the password file ~/.pgpass or PGPASSFILE). The server down, unreachable or refusing the
    // login raises the Oracle error of the same failure.
    static std::unique_ptr<PostgresEngine> connect(const Login& login);
    // Creates or brings up to date the server's schemas, tables and functions (an administrator's login).
    static void install(const Login& administrator);
    // Sets the password of a role the module enables with SET ROLE ... IDENTIFIED BY (stored as a salted
    // hash that only the server's check reads).
    static void setRolePassword(const Login& administrator, const std::string& role,
                                const std::string& password);

    ~PostgresEngine() override;
    PostgresEngine(const PostgresEngine&) = delete;
    PostgresEngine& operator=(const PostgresEngine&) = delete;

    // The user the server logged in.
    std::string userName() const;

    void attach(ServerSession& session) override;
    sql::Translator& translator() override { return *m_translator; }
    std::unique_ptr<Cursor> open(std::shared_ptr<const sql::Statement> query, const Binds& binds) override;
    std::int64_t run(const sql::Dml& dml, const Binds& binds) override;
    std::vector<Value> arguments(const sql::ProcedureCall& call, const Binds& binds) override;
    void beginUnit() override;
    void commitUnit() override;
    void rollbackUnit() override;
    bool verifyRole(const std::string& role, const std::string& password) override;
    // SET ROLE: the session works with the role's rights from now on (the login keeps its name).
    void enableRole(const std::string& role) override;
    bool touchesBusinessData(const sql::Statement& statement) override;
    void settingChanged() override;

private:
    explicit PostgresEngine(pg_conn* connection);

    pg_conn* m_connection;
    ServerSession* m_session = nullptr;
    std::unique_ptr<PostgresCatalog> m_catalog;
    std::unique_ptr<sql::Translator> m_translator;
    int m_cursors = 0; // names the server-side cursors of this connection
};

} // namespace oracle
