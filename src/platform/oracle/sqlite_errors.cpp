/*
 * Turns SQLite's last error on a connection into the server's Error. A message already raised by
 * the server's own functions passes through unchanged; otherwise extended result codes and
 * SQLite's message texts are matched in a fixed order, and anything unmatched is wrapped in a
 * general error that carries SQLite's text.
 */
#include "platform/oracle/sqlite_errors.h"

#include <sqlite3.h>

#include <string>

namespace oracle {

namespace {

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

Error errorFromSqlite(sqlite3* db) {
    const std::string message = sqlite3_errmsg(db);
    // "ORA-01722: invalid number" raised inside a function comes back as SQLite's message.
    if (std::optional<Error> raised = parseServerMessage(message))
        return *raised;

    // Extended codes tell unique and primary-key violations apart from other constraint faults;
    // further down, the low byte is the primary code, so every BUSY or LOCKED variant matches.
    const int extended = sqlite3_extended_errcode(db);
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
        return Error(codes::UniqueConstraint, "unique constraint violated (" + message + ")");
    if (extended == SQLITE_CONSTRAINT_CHECK) {
        // SQLite names the failed check after a colon; a key kept as the row number carries its
        // NUMBER(p) limit as a check named "COLUMN NUMBER(p)".
        const std::size_t colon = message.find(": ");
        // For "CHECK constraint failed: PRICE NUMBER(9)" the check is "PRICE NUMBER(9)", which
        // gives the precision error; a message without ": " is used whole.
        const std::string check = colon == std::string::npos ? message : message.substr(colon + 2);
        if (check.find(" NUMBER(") != std::string::npos)
            return Error(codes::ValueLargerThanPrecision,
                         "value larger than specified precision allowed for this column (" + check + ")");
        return Error(2290, "check constraint (" + check + ") violated");
    }
    if (extended == SQLITE_CONSTRAINT_NOTNULL)
        return Error(1400, "cannot insert NULL (" + message + ")");
    if (message == "integer overflow")
        return Error(codes::NumericOverflow, "numeric overflow");
    if (startsWith(message, "no such table"))
        return Error(codes::TableDoesNotExist, "table or view does not exist (" + message + ")");
    if (startsWith(message, "no such column"))
        return Error(codes::InvalidIdentifier, "invalid identifier (" + message + ")");
    if (startsWith(message, "no such function"))
        return Error(codes::InvalidIdentifier, "invalid identifier (" + message + ")");
    if ((extended & 0xff) == SQLITE_BUSY || (extended & 0xff) == SQLITE_LOCKED)
        return Error(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    return Error(604, "error occurred at recursive SQL level 1: " + message);
}

} // namespace oracle
