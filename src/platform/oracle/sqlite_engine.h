#pragma once

#include "platform/oracle/engine.h"

#include <memory>

namespace oracle {

namespace sql {
class SqliteCatalog;
}
struct Login;
class ArmWorkers;

// The embedded engine: one connection to the database file, whose tables hold the server's objects
// and business data; the session's temporary tables live in the connection's temp schema.
class SqliteEngine final : public Engine {
public:
    // Opens the database file and checks the login; a missing file or a wrong login is refused with
    // the server's error.
    static std::unique_ptr<SqliteEngine> connect(const Login& login);
    ~SqliteEngine() override;
    SqliteEngine(const SqliteEngine&) = delete;
    SqliteEngine& operator=(const SqliteEngine&) = delete;

    void attach(ServerSession& session) override;
    sql::Translator& translator() override { return *m_translator; }
    std::unique_ptr<Cursor> open(std::shared_ptr<const sql::Statement> query, const Binds& binds) override;
    std::int64_t run(const sql::Dml& dml, const Binds& binds) override;
    std::vector<Value> arguments(const sql::ProcedureCall& call, const Binds& binds) override;
    void beginUnit() override;
    void commitUnit() override;
    void rollbackUnit() override;
    bool verifyRole(const std::string& role, const std::string& password) override;
    bool touchesBusinessData(const sql::Statement& statement) override;
    sqlite3* sqliteConnection() const override { return m_db; }

private:
    explicit SqliteEngine(sqlite3* db);
    // The worker connections for queries run arm by arm, opened on first need; null when there are none.
    ArmWorkers* armWorkers();

    sqlite3* m_db;
    std::unique_ptr<sql::SqliteCatalog> m_catalog;
    std::unique_ptr<sql::Translator> m_translator;
    ServerSession* m_session = nullptr;
    std::unique_ptr<ArmWorkers> m_armWorkers;
    bool m_armWorkersTried = false;
};

} // namespace oracle
