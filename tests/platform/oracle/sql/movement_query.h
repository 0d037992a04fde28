#pragma once

// The report's movement query and company list as single texts, for the translator's tests,
// the demo data's tests and the query benchmark: the statements the report itself sends.

#include "report/movement_query.h"

#include <string>

namespace oracle::sql::testing {

inline const std::string movementQuery = varno::statementText(varno::movementQueryLines());
inline const std::string companyListQuery = varno::statementText(varno::companyListQueryLines());

} // namespace oracle::sql::testing
