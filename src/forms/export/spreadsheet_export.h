#pragma once

#include "platform/db/query.h"

#include <string>

namespace varno {

// Writes the rows of an open query to an Office Open XML workbook: its first sheet,
// "Relatório", holds a header row of the field names and one row per record, each cell typed
// by its field (numbers, date-times, text). The query is left after its last row. Raises
// std::runtime_error naming the file when the workbook cannot be written.
void ExportToSpreadsheet(db::Query& query, const std::string& path);

} // namespace varno
