#pragma once

#include "platform/db/session.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace oracle {
class ServerSession;
}

namespace db {

class Query;

// Opaque handle of an open connection, as the host passes it to a module.
using Handle = ConnectionHandle*;

// A connection component. Queries reach it by its database name. It either adopts the open
// connection of another component of the same session (the host's), or logs in by itself with
// its parameter list ("SERVER NAME", "USER NAME", "PASSWORD") and then runs its after-connect
// handler.
class Database {
public:
    explicit Database(Session& session = Session::defaultSession());
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Session& session() const { return m_session; }
    const std::string& databaseName() const { return m_databaseName; }
    void setDatabaseName(std::string name) { m_databaseName = std::move(name); }
    const std::string& driverName() const { return m_driverName; }
    void setDriverName(std::string name) { m_driverName = std::move(name); }
    bool loginPrompt() const { return m_loginPrompt; }
    void setLoginPrompt(bool prompt) { m_loginPrompt = prompt; }

    // The parameter list, one "NAME=value" line each. It changes only while not connected.
    const std::vector<std::string>& params() const { return m_params; }
    void setParams(std::vector<std::string> lines);
    void setParamsText(std::string_view text); // lines ended by CR LF or LF
    std::string paramsText() const;            // each line ended by CR LF
    std::string paramValue(std::string_view name) const;

    // Runs before the component logs in by itself and may refuse the login by raising (never for an
    // adopted handle).
    std::function<void(Database&)> beforeConnect;
    // Runs after the component has logged in by itself (never for an adopted handle).
    std::function<void(Database&)> afterConnect;

    void open();
    void close();
    bool connected() const { return m_handle != nullptr; }

    // The open connection's handle, to give to another component of the same session.
    Handle handle() const { return m_handle; }
    // Adopts a handle (closing any connection first); null releases the adopted handle,
    // which only forgets it: the connection stays open for its owner.
    void setHandle(Handle handle);

    // Closes every query attached to this connection.
    void closeDataSets();

    // The server session behind the connection; opens the connection first if needed.
    oracle::ServerSession& server();
    // The plain-language text of a lost connection that the server session kept from its login, for the
    // server code of a failed call (ORA-03113, ORA-03114); empty for other codes or without a session.
    std::string connectionLossText(int serverCode) const;

private:
    friend class Query;
    void attach(Query* query);
    void detach(Query* query);

    Session& m_session;
    std::string m_databaseName;
    std::string m_driverName = "ORACLE";
    bool m_loginPrompt = false;
    std::vector<std::string> m_params;
    Handle m_handle = nullptr;
    bool m_ownsHandle = false;
    std::vector<Query*> m_queries;
};

} // namespace db
