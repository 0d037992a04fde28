/*
 * Manages one connection component. Each Database registers with its Session on construction and
 * leaves it on destruction, and keeps "NAME=value" parameter lines. It either logs in itself
 * through the server layer, in which case the session creates the handle and m_ownsHandle is true,
 * or adopts a handle that another component made. Open queries attach themselves here, so closing
 * or destroying the component closes them first. Server errors raised during login are rethrown as
 * db::Error with their server code.
 */
#include "platform/db/database.h"

#include "platform/db/connection_handle.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/oracle/error.h"

#include <algorithm>
#include <cctype>

namespace db {

namespace {
// Upper-cases byte by byte with std::toupper, so parameter names match regardless of case: "server
// name" finds a "SERVER NAME=" line.
std::string upperName(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return result;
}
} // namespace

Database::Database(Session& session) : m_session(session) {
    m_session.add(this);
}

Database::~Database() {
    close();
    // Iterates over a copy because detaching a query edits m_queries.
    for (Query* query : std::vector<Query*>(m_queries))
        query->detachFromDatabase();
    m_session.remove(this);
}

void Database::setParams(std::vector<std::string> lines) {
    // Parameters are frozen while connected; close() first to change them.
    if (connected())
        throw Error("Cannot perform this operation on an open database (" + m_databaseName + ")");
    m_params = std::move(lines);
}

void Database::setParamsText(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on LF and drops one CR before each LF. A final LF adds no empty line, but inner empty
    // lines are kept: "a\r\n\r\nb" gives "a", "", "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    setParams(std::move(lines));
}

std::string Database::paramsText() const {
    std::string text;
    for (const std::string& line : m_params)
        text += line + "\r\n";
    return text;
}

std::string Database::paramValue(std::string_view name) const {
    const std::string wanted = upperName(name);
    for (const std::string& line : m_params) {
        // Splits at the first '=', so values may contain '='. Lines without '=' are skipped, the
        // first matching line wins, and an unknown name gives an empty string.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && upperName(line.substr(0, equals)) == wanted)
            return line.substr(equals + 1);
    }
    return {};
}

void Database::open() {
    if (connected())
        return;
    // A throwing beforeConnect refuses the login before any server session exists.
    if (beforeConnect)
        beforeConnect(*this);
    oracle::Login login{paramValue("SERVER NAME"), paramValue("USER NAME"), paramValue("PASSWORD")};
    std::unique_ptr<oracle::ServerSession> server;
    try {
        server = oracle::ServerSession::connect(login);
    } catch (const oracle::Error& error) {
        throw Error(error.what(), error.code());
    }
    // The handle is marked as owned, so close() asks the session to destroy it.
    m_handle = m_session.createHandle(std::make_unique<ConnectionHandle>(m_session, std::move(server)));
    m_ownsHandle = true;
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            // A failing afterConnect closes the new connection before the error propagates,
            // leaving the component disconnected.
            close();
            throw;
        }
    }
}

void Database::close() {
    if (!connected())
        return;
    // Queries are closed before the handle goes, so none keeps a cursor on the connection being
    // closed.
    closeDataSets();
    // An adopted handle is only forgotten; its owner keeps the connection.
    if (m_ownsHandle)
        m_session.destroyHandle(m_handle);
    m_handle = nullptr;
    m_ownsHandle = false;
}

void Database::setHandle(Handle handle) {
    if (handle == m_handle)
        return;
    // A non-null handle must still be held by this session; null skips the check and only
    // releases.
    if (handle && !m_session.ownsHandle(handle))
        throw Error("Invalid database handle: it does not belong to the session of '" + m_databaseName +
                    "' or is no longer open");
    close();
    m_handle = handle;
    m_ownsHandle = false;
}

void Database::closeDataSets() {
    for (Query* query : std::vector<Query*>(m_queries))
        query->close();
}

oracle::ServerSession& Database::server() {
    if (!connected())
        open();
    // An adopted handle may have been destroyed by its owner since adoption; the session check
    // reports this as server error 3114 instead of reaching the server through it.
    if (!m_ownsHandle && !m_session.ownsHandle(m_handle))
        throw Error("ORA-03114: TNS:not connected", 3114);
    return m_handle->server();
}

std::string Database::connectionLossText(int serverCode) const {
    // Gives empty text under the same conditions in which server() would fail, rather than
    // raising.
    if (!connected() || (!m_ownsHandle && !m_session.ownsHandle(m_handle)))
        return {};
    return m_handle->server().connectionLossText(serverCode);
}

void Database::attach(Query* query) {
    // Duplicates are ignored, so each query appears at most once.
    if (std::find(m_queries.begin(), m_queries.end(), query) == m_queries.end())
        m_queries.push_back(query);
}

void Database::detach(Query* query) {
    std::erase(m_queries, query);
}

} // namespace db
