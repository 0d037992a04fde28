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

// A new session on the back end, with ',' as decimal separator and DD/MM/YYYY dates; the embedded
// database and the server's objects are made once per program.
std::unique_ptr<oracle::ServerSession> openSession(BackEnd backEnd);

// The password of the role VARNO_USER on the back end.
std::string rolePassword(BackEnd backEnd);

// A value as the tests compare it: "<null>", numbers and day counts as %.15g, texts as they are.
std::string rendered(const oracle::Value& value);

// Every row of a query, rendered.
std::vector<std::vector<std::string>> rowsOf(oracle::ServerSession& session, const std::string& query,
                                             const oracle::Binds& binds = {});

} // namespace varno::testing
