#pragma once

#include "platform/oracle/cursor.h"
#include "platform/oracle/online_accounting.h"
#include "platform/oracle/sql/translator.h"
#include "platform/oracle/value.h"

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace oracle {

namespace sql {
class SqliteCatalog;
}

// What a client gives to open a session: the database (its file, standing for the server's
// network alias), the user and the password.
struct Login {
    std::string serverName;
    std::string user;
    std::string password;
};

// One session on the server: one connection with its own state (current company, language
// settings, enabled role, temporary tables). Statements arrive in Oracle's SQL and are
// translated for the embedded engine.
class ServerSession final : public sql::SessionContext {
public:
    // Opens a session; a database that does not exist or a wrong login is refused with the
    // server's error.
    static std::unique_ptr<ServerSession> connect(const Login& login);
    ~ServerSession() override;
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // Runs a query and returns its open cursor; any other statement is refused.
    std::unique_ptr<Cursor> open(std::string_view text, const Binds& binds);
    // Runs any statement; a query runs to its end. Returns the number of rows changed.
    std::int64_t execute(std::string_view text, const Binds& binds);

    // Ends the session as a lost connection would: every later call raises ORA-03114.
    void sever();
    bool severed() const { return m_db == nullptr; }

    // Session state read and written by the server's packages.
    const Value& currentCompany() const { return m_currentCompany; }
    void setCurrentCompany(Value company) { m_currentCompany = std::move(company); }
    void setNlsParameters(char decimalSeparator, std::string dateFormat);
    const std::string& enabledRole() const { return m_enabledRole; }
    OnlineAccounting& onlineAccounting() { return m_onlineAccounting; }
    sqlite3* connection() const { return m_db; }

    // sql::SessionContext
    double now() const override;
    std::string user() const override { return m_user; }
    char decimalSeparator() const override { return m_decimalSeparator; }
    std::string dateFormat() const override { return m_dateFormat; }

private:
    ServerSession(sqlite3* db, std::string user);
    sqlite3* liveConnection() const;
    std::shared_ptr<const sql::Statement> translate(std::string_view text);
    // The statement's binds and the instant its SYSDATE reads.
    Binds withStatementTime(const Binds& binds) const;
    std::int64_t run(const sql::Dml& dml, const Binds& binds);
    void call(const sql::ProcedureCall& call, const Binds& binds);
    void setRole(const sql::SetRole& setRole);

    sqlite3* m_db;
    std::string m_user;
    std::unique_ptr<sql::SqliteCatalog> m_catalog;
    std::unique_ptr<sql::Translator> m_translator;
    Value m_currentCompany;
    std::string m_enabledRole;
    char m_decimalSeparator = '.';
    std::string m_dateFormat = "DD-MON-RR";
    OnlineAccounting m_onlineAccounting;
};

} // namespace oracle
