#pragma once

#include "platform/db/query.h"

#include <string>

namespace varno {

// The name of the worksheet that holds exported rows.
inline const std::string kExportSheetName = "Relatório";

// Writes the rows of an open query to an Office Open XML workbook: its sheet "Relatório" holds a
// header row of the field names and one row per record, each cell typed by its field (numbers, a
// null one as 0; date-times, a null one as serial 0; anything else as its text). The query is left
// after its last row. Raises std::runtime_error naming the file when the workbook cannot be written.
void exportToSpreadsheet(db::Query& query, const std::string& path);

// Writes the first `columnCount` fields (every field when 0) of an open query's rows to a workbook,
// each cell by its text: a number when the text reads as one in the module's format, else a date-time
// when it reads as a date, else text. Each column is widened to its header and its longest value.
void exportTextsToSpreadsheet(db::Query& query, const std::string& path, int columnCount);

} // namespace varno
