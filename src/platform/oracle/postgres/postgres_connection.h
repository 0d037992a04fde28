#pragma once

// libpq as the server back end uses it: results that free themselves, statements with text
// parameters, the server's failures as Oracle's errors.

#include "platform/oracle/error.h"

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace oracle {

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

namespace postgres {

// Runs a statement with text parameters (nullopt for NULL); a failure raises the Oracle error it stands
// for (see errorFrom).
PgResult execute(PGconn* connection, const std::string& text,
                 const std::vector<std::optional<std::string>>& parameters = {});

// A failed statement's error as Oracle reports it: a message the server's functions raised as
// "ORA-nnnnn: text" as it is, the server's SQLSTATEs as the Oracle codes of the same failures, a lost
// connection as ORA-03113.
Error errorFrom(PGconn* connection, const PGresult* result);

std::string quoteIdentifier(const std::string& name);

} // namespace postgres
} // namespace oracle
