#pragma once

// Internal to the server stand-in (varno_oracle).

#include "platform/oracle/sql/translator.h"
#include "platform/oracle/value.h"

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace oracle {

// Prepares generated SQLite text and binds the values for its numbered parameters, matching
// the Oracle names without regard to letter case. An empty text is bound as null, as the
// server keeps no empty texts. A parameter without a value raises ORA-01008.
sqlite3_stmt* prepareBound(sqlite3* db, const std::string& text, const std::vector<std::string>& parameters,
                           const Binds& binds);

// The form of a query its ranges call for with these values: walking the indexes of the ranges'
// columns (query.sqlite), or reading their tables through when the ranges cover most of them
// (query.sqliteReadingWholeTables; see sql::chooseQueryText).
const std::string& queryTextFor(sqlite3* db, const sql::Query& query, const Binds& binds);

} // namespace oracle
