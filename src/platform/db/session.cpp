/*
 * Keeps a session's registry: the connection components looked up by case-insensitive name, and
 * the connection handles the session owns from createHandle until destroyHandle.
 */
#include "platform/db/session.h"

#include "platform/db/connection_handle.h"
#include "platform/db/database.h"

#include <algorithm>
#include <cctype>

namespace db {

namespace {
// Compares ASCII letters without case; the cast to unsigned char keeps tolower defined for bytes
// above 127.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

Session::Session() = default;
Session::~Session() = default;

Session& Session::defaultSession() {
    // Built on the first call and shared by every later one.
    static Session session;
    return session;
}

Database* Session::findDatabase(std::string_view name) const {
    for (Database* database : m_databases)
        if (sameName(database->databaseName(), name))
            return database;
    return nullptr;
}

bool Session::ownsHandle(const ConnectionHandle* handle) const {
    return m_handles.count(handle) != 0;
}

void Session::add(Database* database) {
    m_databases.push_back(database);
}

void Session::remove(Database* database) {
    std::erase(m_databases, database);
}

// From here the raw pointer in m_handles owns the object, and destroyHandle is where it is
// deleted.
ConnectionHandle* Session::createHandle(std::unique_ptr<ConnectionHandle> handle) {
    ConnectionHandle* raw = handle.release();
    m_handles.insert(raw);
    return raw;
}

void Session::destroyHandle(ConnectionHandle* handle) {
    m_handles.erase(handle);
    delete handle;
}

} // namespace db
