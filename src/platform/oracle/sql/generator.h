#pragma once

// Internal to the SQL translator (varno_oracle_sql).
//
// Turns a statement tree into SQLite or PostgreSQL text with Oracle's meaning: names resolved through the
// catalogue (unknown ones fail as the server fails), (+) outer joins planned as LEFT JOINs,
// Oracle functions mapped to the registered ora_* functions, text compared with numbers or
// dates converted the Oracle way, result columns named and typed as Oracle names them.

#include "platform/oracle/sql/ast.h"
#include "platform/oracle/sql/translator.h"

namespace oracle::sql {

Statement generateStatement(const ast::Statement& tree, const Catalog& catalog,
                            Dialect dialect = Dialect::Sqlite);

} // namespace oracle::sql
