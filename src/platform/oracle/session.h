#pragma once

#include "platform/oracle/cursor.h"
#include "platform/oracle/engine.h"
#include "platform/oracle/online_accounting.h"
#include "platform/oracle/sql/translator.h"
#include "platform/oracle/value.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace oracle {

// What a client gives to open a session: the database (a database file, or a PostgreSQL server as
// postgresql://HOST:PORT/DBNAME), the user and the password.
struct Login {
    std::string serverName;
    std::string user;
    std::string password;
};

// One session on the server: one connection with its own state (current company, language
// settings, enabled role, temporary tables). Statements arrive in Oracle's SQL and are
// translated for the session's engine: the embedded file or a PostgreSQL server.
class ServerSession final : public sql::SessionContext {
public:
    // Opens a session; a database that does not exist or a wrong login is refused with the
    // server's error.
    static std::unique_ptr<ServerSession> connect(const Login& login);
    // A session over an engine already logged in.
    static std::unique_ptr<ServerSession> over(std::unique_ptr<Engine> engine, std::string user);
    ~ServerSession() override;
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // Runs a query and returns its open cursor; any other statement is refused.
    std::unique_ptr<Cursor> open(std::string_view text, const Binds& binds);
    // Runs any statement; a query runs to its end. Returns the number of rows changed.
    std::int64_t execute(std::string_view text, const Binds& binds);

    // Ends the session as a lost connection would: every later call raises ORA-03114.
    void sever();
    bool severed() const { return m_engine == nullptr; }
    // The plain-language text of a lost connection (ORA-03113, ORA-03114) that varno.pkg_erro gave at
    // login: once the connection is gone the server cannot be asked for it. Empty for any other code.
    std::string connectionLossText(int code) const;

    // Session state read and written by the server's packages.
    const Value& currentCompany() const { return m_currentCompany; }
    void setCurrentCompany(Value company);
    void setNlsParameters(char decimalSeparator, std::string dateFormat);
    const std::string& enabledRole() const { return m_enabledRole; }
    OnlineAccounting& onlineAccounting() { return m_onlineAccounting; }
    // Whether a translated statement reads or changes business data (see OnlineAccounting).
    bool touchesBusinessData(const sql::Statement& statement) {
        return liveEngine().touchesBusinessData(statement);
    }
    // The embedded engine's connection; null on a server.
    sqlite3* connection() const;

    // Statements of the server's own packages, in Oracle's SQL: they run in the session without
    // the online accounting's check.
    std::int64_t executeInternal(std::string_view text, const Binds& binds);
    Value queryValueInternal(std::string_view text, const Binds& binds);

    // sql::SessionContext
    double now() const override;
    std::string user() const override { return m_user; }
    char decimalSeparator() const override { return m_decimalSeparator; }
    std::string dateFormat() const override { return m_dateFormat; }

private:
    ServerSession(std::unique_ptr<Engine> engine, std::string user);
    Engine& liveEngine() const;
    std::shared_ptr<const sql::Statement> translate(std::string_view text);
    // The statement's binds and the instant its SYSDATE reads.
    Binds withStatementTime(const Binds& binds) const;
    std::int64_t run(const sql::Dml& dml, const Binds& binds);
    void call(const sql::ProcedureCall& call, const Binds& binds);
    void setRole(const sql::SetRole& setRole);
    void keepConnectionLossTexts();

    std::unique_ptr<Engine> m_engine;
    std::string m_user;
    Value m_currentCompany;
    std::string m_enabledRole;
    char m_decimalSeparator = '.';
    std::string m_dateFormat = "DD-MON-RR";
    OnlineAccounting m_onlineAccounting;
    std::map<int, std::string> m_connectionLossTexts;
};

} // namespace oracle
