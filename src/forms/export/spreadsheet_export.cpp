/*
 * Exports an open query to a workbook through SpreadsheetWriter, either typing each cell by its
 * field's data type or by parsing the field's text. Both exports take each record's row from
 * SheetRows. SheetRows writes the header row at the top of every worksheet, starts a new worksheet
 * once one holds kMaxRows rows, and counts the records and worksheets for the summary. The writer
 * streams its rows, so each record is written in the order next() hands out rows.
 */
#include "forms/export/spreadsheet_export.h"

#include "forms/export/spreadsheet_writer.h"
#include "platform/db/format_settings.h"

#include <algorithm>
#include <vector>

namespace varno {

namespace {

// A new worksheet's column width, in characters.
constexpr double kDefaultColumnWidth = 8.43;

// The rows of an export, worksheet after worksheet: each worksheet starts with the header row of the
// field names, and a full one is followed by the next.
class SheetRows {
public:
    // The header is written on construction, so even an empty query yields a worksheet with its
    // header row.
    SheetRows(SpreadsheetWriter& sheet, const std::vector<db::Field>& fields, std::size_t columns)
        : m_sheet(sheet), m_fields(fields), m_columns(columns) {
        writeHeader();
    }

    // The worksheet row of the next record.
    std::uint32_t next() {
        // A full sheet holds the header plus kMaxRows - 1 records. With 1048576, record 1048576
        // finds m_row at the limit and goes to row 1 of "Relatório (2)".
        if (m_row == SpreadsheetWriter::kMaxRows) {
            // sheetCount() + 1 names the worksheet about to be added: after the first worksheet
            // the count is 1, so the name is "Relatório (2)".
            m_sheet.addSheet(exportSheetName(m_sheet.sheetCount() + 1));
            writeHeader();
        }
        ++m_records;
        return m_row++;
    }

    SpreadsheetSummary summary() const { return {m_records, m_sheet.sheetCount()}; }

private:
    // Only the first m_columns field names are written. m_row is reset to 1 so that records start
    // below the header.
    void writeHeader() {
        for (std::size_t column = 0; column < m_columns; ++column)
            m_sheet.writeText(0, std::uint16_t(column), m_fields[column].fieldName());
        m_row = 1;
    }

    SpreadsheetWriter& m_sheet;
    // Held by reference, so the query's field vector must outlive this object, as it does inside
    // each export function.
    const std::vector<db::Field>& m_fields;
    std::size_t m_columns;
    std::uint32_t m_row = 1;
    std::int64_t m_records = 0;
};

void writeByType(SpreadsheetWriter& sheet, std::uint32_t row, std::uint16_t column, const db::Field& field) {
    switch (field.dataType()) {
    // Float and Integer fields both go out as doubles. Every other type, strings among them, is
    // written as text.
    case db::FieldType::Float:
    case db::FieldType::Integer:
        sheet.writeNumber(row, column, field.asFloat());
        break;
    case db::FieldType::DateTime:
        sheet.writeDateTime(row, column, field.asDateTime());
        break;
    default:
        sheet.writeText(row, column, field.asString());
    }
}

void writeByText(SpreadsheetWriter& sheet, std::uint32_t row, std::uint16_t column, const std::string& text) {
    double value = 0;
    // A number is tried first, so a text that parses as both a number and a date is written as a
    // number. value is the out-parameter of both parses.
    if (db::parseNumber(text, value))
        sheet.writeNumber(row, column, value);
    else if (db::parseDate(text, value))
        sheet.writeDateTime(row, column, value);
    else
        sheet.writeText(row, column, text);
}

// Characters of a UTF-8 text, as the spreadsheet counts them for a column's width.
std::size_t characterCount(const std::string& text) {
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx). "Relatório" is 10 bytes but
    // counts as 9 characters.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

std::string exportSheetName(int sheet) {
    // Sheet numbers of 1 or less give the bare name; 3 gives "Relatório (3)".
    return sheet <= 1 ? kExportSheetName : kExportSheetName + " (" + std::to_string(sheet) + ")";
}

std::string sheetsNotice(const SpreadsheetSummary& summary) {
    if (summary.sheets <= 1)
        return {};
    return "As " + std::to_string(summary.rows) + " linhas ocupam " + std::to_string(summary.sheets) +
           " planilhas (\"" + kExportSheetName + "\" a \"" + exportSheetName(summary.sheets) +
           "\"): uma planilha comporta " + std::to_string(SpreadsheetWriter::kMaxRows - 1) +
           " linhas abaixo do cabeçalho.";
}

SpreadsheetSummary exportToSpreadsheet(db::Query& query, const std::string& path) {
    SpreadsheetWriter sheet(path, kExportSheetName);
    const std::size_t columns = query.fields().size();
    SheetRows rows(sheet, query.fields(), columns);
    // The loop runs from first() to eof, which leaves the query after its last row.
    query.first();
    for (; !query.eof(); query.next()) {
        const std::uint32_t row = rows.next();
        for (std::size_t column = 0; column < columns; ++column)
            writeByType(sheet, row, std::uint16_t(column), query.fields()[column]);
    }
    sheet.save();
    return rows.summary();
}

SpreadsheetSummary exportTextsToSpreadsheet(db::Query& query, const std::string& path, int columnCount) {
    SpreadsheetWriter sheet(path, kExportSheetName);
    // A columnCount of 0 or less means every field; a count larger than the number of fields is
    // clamped to it.
    const std::size_t columns =
        columnCount > 0 ? std::min(std::size_t(columnCount), query.fields().size()) : query.fields().size();
    SheetRows rows(sheet, query.fields(), columns);

    std::vector<double> widths(columns, kDefaultColumnWidth);
    for (std::size_t column = 0; column < columns; ++column) {
        const auto header = double(characterCount(query.fields()[column].fieldName()));
        // A header longer than the default width gets 3 extra characters: "CODIGO_EMPRESA" has 14,
        // so its column becomes 17 wide. A shorter header keeps the default of 8.43.
        if (widths[column] < header)
            widths[column] = header + 3;
    }
    query.first();
    for (; !query.eof(); query.next()) {
        const std::uint32_t row = rows.next();
        for (std::size_t column = 0; column < columns; ++column) {
            const db::Field& field = query.fields()[column];
            const std::string text = field.asString();
            const auto length = double(characterCount(text));
            // Null fields never widen a column. A value widens it only when it is longer than the
            // current width, and then to its length + 10: a 20-character value in a 17-wide column
            // sets the width to 30, and later values must pass 30 to widen it again.
            if (!field.isNull() && widths[column] < length)
                widths[column] = length + 10;
            writeByText(sheet, row, std::uint16_t(column), text);
        }
    }
    // The widths are set once all rows are known, and each call applies to every worksheet added
    // so far.
    for (std::size_t column = 0; column < columns; ++column)
        sheet.setColumnWidth(std::uint16_t(column), widths[column]);
    // If save or an earlier write throws, the writer's destructor or save itself removes the
    // partial file.
    sheet.save();
    return rows.summary();
}

} // namespace varno
