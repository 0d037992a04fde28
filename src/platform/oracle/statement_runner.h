#pragma once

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

} // namespace oracle
