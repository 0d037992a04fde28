#pragma once

// A server session on either back end, with the session's language settings set as the host sets
// them, for cases that must give the same results on both.

#include "platform/oracle/session.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace varno::testing {

enum class BackEnd { Embedded, Postgres };

inline void PrintTo(BackEnd backEnd, std::ostream* os) {
    *os << (backEnd == BackEnd::Embedded ? "Embedded" : "Postgres");
}

// The URL of the PostgreSQL server for tests (VARNO_TEST_POSTGRES), empty when none is set up.
std::string postgresUrl();

// Why the back end's cases cannot run here (no server for tests), empty when they can.
std::string unavailableBecause(BackEnd backEnd);

// A new session on the back end, with ',' as decimal separator and DD/MM/YYYY dates; the embedded
// database and the server's objects are made once per program.
std::unique_ptr<oracle::ServerSession> openSession(BackEnd backEnd);

// A new session, set up as openSession sets it, on a database of the back end that holds the rows the
// statements (Oracle SQL) insert, run once by the session's user. The embedded database is made once per
// program; on the server, one database per set of statements serves every program of the server's life.
std::unique_ptr<oracle::ServerSession> openSessionWithRows(BackEnd backEnd,
                                                           const std::vector<std::string>& statements);

// The password of the role VARNO_USER on the back end.
std::string rolePassword(BackEnd backEnd);

// A value as the tests compare it: "<null>", numbers and day counts as %.15g, texts as they are.
std::string rendered(const oracle::Value& value);

// Every row of a query, rendered.
std::vector<std::vector<std::string>> rowsOf(oracle::ServerSession& session, const std::string& query,
                                             const oracle::Binds& binds = {});

} // namespace varno::testing
