#pragma once

#include <string_view>

namespace oracle::schema {

// DDL (SQLite, ';'-separated) of the business tables of the schemas VARNO_FIN, VARNO_FIS,
// VARNO_GER and VARNO_MAT: tables named as one quoted identifier "SCHEMA.TABLE", columns
// declared with their Oracle types (NUMBER, VARCHAR2(n), DATE, BLOB) so that the catalogue
// knows each column's type, primary keys and the indexes the report's joins need. A key of whole
// numbers is declared INTEGER (the row number) with a check that keeps its NUMBER(p) limit.
std::string_view businessTablesDdl();

} // namespace oracle::schema
