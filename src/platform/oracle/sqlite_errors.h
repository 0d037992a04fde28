#pragma once

#include "platform/oracle/error.h"

struct sqlite3;

namespace oracle {

// The server error for SQLite's last error on a connection: errors raised by the server's
// own functions already carry their "ORA-nnnnn: " text; SQLite's own are mapped to the codes
// the server gives for the same fault.
Error errorFromSqlite(sqlite3* db);

} // namespace oracle
