#pragma once

namespace varno::host {

class Arguments;

// "sql --db PATH [--company N] STATEMENT": runs one statement through the same engine and
// session set-up the module uses. A query prints a header line of column names and one line
// per row, tab-separated (dates as dd/mm/yyyy hh:nn:ss, numbers with a full stop, null as an
// empty field); any other statement prints the rows it changed.
int runSqlConsole(Arguments& arguments);

} // namespace varno::host
