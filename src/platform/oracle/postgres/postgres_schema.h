#pragma once

#include <string>
#include <string_view>

namespace oracle::postgres {

// The server's objects on PostgreSQL, as ';'-separated scripts.

// The schema varno_ora: the functions that give the translated statements Oracle's meaning (empty text
// is NULL, TO_CHAR and TO_DATE with Oracle's formats, day arithmetic, the session's language settings
// read from its settings varno.*), the packages' functions and the permitted-companies view.
std::string_view functionsDdl();

// The schemas VARNO, VARNO_FIN, VARNO_FIS, VARNO_GER and VARNO_MAT with the server's own tables and the
// business tables, from the one description the embedded database is made from: names folded to lower
// case, Oracle's types as PostgreSQL's (NUMBER as numeric, VARCHAR2 as varchar, DATE as timestamp(0),
// BLOB as bytea), and a ROWID column in every table.
std::string tablesDdl();

// The role VARNO_USER (made once for the whole server) and its rights in this database: reading the
// business data, clearing the online accounting's pending documents. A login gets them by SET ROLE
// VARNO_USER IDENTIFIED BY ..., or by inheriting them as a member of the role.
std::string_view businessRoleDdl();

// A connection's temporary tables: the session's hand-over rows, key list and inconsistencies.
std::string_view sessionTablesDdl();

} // namespace oracle::postgres
