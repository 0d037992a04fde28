#pragma once

// Internal to the SQL translator (varno_oracle_sql).
//
// Builds the statement tree of one Oracle statement: SELECT, INSERT, UPDATE, DELETE, an
// anonymous block or SET ROLE. Throws oracle::Error naming the token it could not place.

#include "platform/oracle/sql/ast.h"

#include <string_view>

namespace oracle::sql {

ast::Statement parseStatement(std::string_view sql);

} // namespace oracle::sql
