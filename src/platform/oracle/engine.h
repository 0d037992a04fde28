#pragma once

#include "platform/oracle/cursor.h"
#include "platform/oracle/sql/translator.h"
#include "platform/oracle/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace oracle {

class ServerSession;

// The database engine under one server session: the embedded SQLite file or a PostgreSQL server.
// The session keeps the server's state and packages; the engine translates the session's Oracle SQL
// for itself and runs it.
class Engine {
public:
    virtual ~Engine() = default;

    // Binds the engine to its session once the session exists: session objects, the server's
    // functions, the translator.
    virtual void attach(ServerSession& session) = 0;
    virtual sql::Translator& translator() = 0;

    // A translated query, open with its rows still to fetch.
    virtual std::unique_ptr<Cursor> open(std::shared_ptr<const sql::Statement> query, const Binds& binds) = 0;
    // A translated change; returns the number of rows changed.
    virtual std::int64_t run(const sql::Dml& dml, const Binds& binds) = 0;
    // The values of a procedure call's arguments.
    virtual std::vector<Value> arguments(const sql::ProcedureCall& call, const Binds& binds) = 0;

    // An anonymous block is one unit: all its steps take effect, or none.
    virtual void beginUnit() = 0;
    virtual void commitUnit() = 0;
    virtual void rollbackUnit() = 0;

    // Whether `password` is the role's password.
    virtual bool verifyRole(const std::string& role, const std::string& password) = 0;
    // Gives the session the role's rights, once its password was verified. The embedded file keeps no
    // rights per login: there the role is only recorded by the session.
    virtual void enableRole(const std::string& /*role*/) {}
    // Whether a translated statement reads or changes the business schemas' tables (not the session's).
    virtual bool touchesBusinessData(const sql::Statement& statement) = 0;
    // The session changed a setting its server functions read (current company, language settings).
    virtual void settingChanged() {}

    // The embedded engine's connection; null on a server.
    virtual sqlite3* sqliteConnection() const { return nullptr; }
};

} // namespace oracle
