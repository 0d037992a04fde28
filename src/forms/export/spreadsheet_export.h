#pragma once

#include "platform/db/query.h"

#include <cstdint>
#include <string>

namespace varno {

// The name of the worksheet that holds exported rows; the rows past the first worksheet's go on
// "Relatório (2)", "Relatório (3)", ...
inline const std::string kExportSheetName = "Relatório";

// What an export wrote: the query's rows (the header rows aside) and the worksheets they took.
struct SpreadsheetSummary {
    std::int64_t rows = 0;
    int sheets = 1;
};

// Writes the rows of an open query to an Office Open XML workbook: its sheet "Relatório" holds a
// header row of the field names and one row per record, each cell typed by its field (numbers, a
// null one as 0; date-times, a null one as serial 0; anything else as its text). Rows past the
// worksheet's last continue on further worksheets, each under the same header row. The query is left
// after its last row. Raises std::runtime_error naming the file when the workbook cannot be written.
SpreadsheetSummary exportToSpreadsheet(db::Query& query, const std::string& path);

// Writes the first `columnCount` fields (every field when 0) of an open query's rows to a workbook,
// each cell by its text: a number when the text reads as one in the module's format, else a date-time
// when it reads as a date, else text. Each column is widened to its header and its longest value.
// Rows continue on further worksheets as exportToSpreadsheet's do.
SpreadsheetSummary exportTextsToSpreadsheet(db::Query& query, const std::string& path, int columnCount);

// "Relatório" for the first worksheet, "Relatório (2)" for the second, ...
std::string exportSheetName(int sheet);

// What a person reads about an export that took more than one worksheet: how many, and why; empty
// for one.
std::string sheetsNotice(const SpreadsheetSummary& summary);

} // namespace varno
