#pragma once

// Internal to the access layer: what a connection handle stands for.

#include "platform/oracle/session.h"

#include <memory>

namespace db {

class Session;

class ConnectionHandle {
public:
    ConnectionHandle(Session& owner, std::unique_ptr<oracle::ServerSession> server)
        : m_owner(&owner), m_server(std::move(server)) {}
    Session& owner() const { return *m_owner; }
    oracle::ServerSession& server() const { return *m_server; }

private:
    Session* m_owner;
    std::unique_ptr<oracle::ServerSession> m_server;
};

} // namespace db
