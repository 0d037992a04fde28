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

struct Login;

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

struct PgConnectionDeleter {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using PgConnection = std::unique_ptr<PGconn, PgConnectionDeleter>;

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

// Logs in with the login's user (case-insensitive, as on Oracle) and password, else what the URL and libpq's
// usual places give (PGUSER, the password file ~/.pgpass or PGPASSFILE); `database` names another database of
// the same server. The server down or unreachable raises ORA-12541, a refused login ORA-01017, a database the
// server does not have ORA-12514.
PgConnection logIn(const Login& login, const char* database = nullptr);

// The database a server URL names (postgresql://HOST:PORT/DBNAME).
std::string databaseNamed(const std::string& url);

// A day count (days since 30/12/1899, the time of day as its fraction) as a timestamp's text.
std::string timestampText(double days);

} // namespace postgres
} // namespace oracle
