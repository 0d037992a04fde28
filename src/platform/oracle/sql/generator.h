#pragma once

// Internal to the SQL translator (varno_oracle_sql).
//
// Turns a statement tree into text with Oracle's meaning, written in a dialect's SQL: names resolved
// through the catalogue (unknown ones fail as the server fails), (+) outer joins planned as LEFT JOINs,
// Oracle functions mapped to the translator's functions, text compared with numbers or dates converted
// the Oracle way, result columns named and typed as Oracle names them.

#include "platform/oracle/sql/ast.h"
#include "platform/oracle/sql/translator.h"

namespace oracle::sql {

class SqlDialect;

Statement generateStatement(const ast::Statement& tree, const Catalog& catalog, const SqlDialect& dialect);

} // namespace oracle::sql
