#pragma once

// Internal to the server stand-in (varno_oracle).

#include "platform/oracle/value.h"

#include <string>
#include <vector>

struct sqlite3;

namespace oracle {

class ServerSession;
namespace sql {
class SqliteCatalog;
}

// The server's packages as the module sees them: VARNO.PKG_VARNO (current company),
// VARNO.SET_NLS_PARAMETERS, varno.pkg_erro (plain-language error texts) and
// VARNO_FIS.PKG_INCONSISTENCIA_CONTABIL (inconsistencies of the online accounting) and
// VARNO_FIS.PKG_CONTABILIZACAO_ONLINE (scheduling the online accounting, see OnlineAccounting).

// Registers the package functions on the embedded engine's connection and in its catalogue.
void registerServerFunctions(sqlite3* db, ServerSession& session, sql::SqliteCatalog& catalog);

// Runs a package procedure; an unknown name raises ORA-06550 as the server does.
void callServerProcedure(ServerSession& session, const std::vector<std::string>& qualifiedName,
                         const std::vector<Value>& arguments);

} // namespace oracle
