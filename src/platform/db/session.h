#pragma once

#include "platform/db/trace.h"

#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace db {

class Database;
class ConnectionHandle;

// A database session of the access layer: the connection components that belong to it and
// the connections they opened. The default session is process-wide, shared by the host and
// every module it loads; a connection can adopt only a handle of its own session.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static Session& defaultSession();

    // The connection component with this database name, compared without regard to case.
    Database* findDatabase(std::string_view name) const;
    bool ownsHandle(const ConnectionHandle* handle) const;

    StatementTrace& trace() { return m_trace; }

private:
    friend class Database;
    void add(Database* database);
    void remove(Database* database);
    ConnectionHandle* createHandle(std::unique_ptr<class ConnectionHandle> handle);
    void destroyHandle(ConnectionHandle* handle);

    std::vector<Database*> m_databases;
    std::set<const ConnectionHandle*> m_handles;
    StatementTrace m_trace;
};

} // namespace db
