#pragma once

// Internal to the server stand-in (varno_oracle).

struct sqlite3;

namespace oracle {

// The limits a column's declared type sets, kept as the server keeps them: a NUMBER(p,s) takes no value
// with more than p - s digits before the decimal point after rounding to s decimals (ORA-01438), a
// NUMBER without precision nothing past the server's range (ORA-01426), a VARCHAR2(n) no text longer
// than n characters (ORA-12899). The embedded engine stores whatever it is given, so each session
// installs the checks as triggers of its own over every table of the database and of the session.
void installColumnChecks(sqlite3* db);

} // namespace oracle
