#include "forms/export/spreadsheet_export.h"

#include "forms/export/spreadsheet_writer.h"
#include "platform/db/format_settings.h"

#include <algorithm>
#include <vector>

namespace varno {

namespace {

// A new worksheet's column width, in characters.
constexpr double kDefaultColumnWidth = 8.43;

void writeHeader(SpreadsheetWriter& sheet, const std::vector<db::Field>& fields, std::size_t columns) {
    for (std::size_t column = 0; column < columns; ++column)
        sheet.writeText(0, std::uint16_t(column), fields[column].fieldName());
}

void writeByType(SpreadsheetWriter& sheet, std::uint32_t row, std::uint16_t column, const db::Field& field) {
    switch (field.dataType()) {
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
    if (db::parseNumber(text, value))
        sheet.writeNumber(row, column, value);
    else if (db::parseDate(text, value))
        sheet.writeDateTime(row, column, value);
    else
        sheet.writeText(row, column, text);
}

// Characters of a UTF-8 text, as the spreadsheet counts them for a column's width.
std::size_t characterCount(const std::string& text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

void exportToSpreadsheet(db::Query& query, const std::string& path) {
    SpreadsheetWriter sheet(path, kExportSheetName);
    const std::size_t columns = query.fields().size();
    writeHeader(sheet, query.fields(), columns);
    query.first();
    for (std::uint32_t row = 1; !query.eof(); query.next(), ++row) {
        for (std::size_t column = 0; column < columns; ++column)
            writeByType(sheet, row, std::uint16_t(column), query.fields()[column]);
    }
    sheet.save();
}

void exportTextsToSpreadsheet(db::Query& query, const std::string& path, int columnCount) {
    SpreadsheetWriter sheet(path, kExportSheetName);
    const std::size_t columns =
        columnCount > 0 ? std::min(std::size_t(columnCount), query.fields().size()) : query.fields().size();
    writeHeader(sheet, query.fields(), columns);

    std::vector<double> widths(columns, kDefaultColumnWidth);
    for (std::size_t column = 0; column < columns; ++column) {
        const auto header = double(characterCount(query.fields()[column].fieldName()));
        if (widths[column] < header)
            widths[column] = header + 3;
    }
    query.first();
    for (std::uint32_t row = 1; !query.eof(); query.next(), ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            const db::Field& field = query.fields()[column];
            const std::string text = field.asString();
            const auto length = double(characterCount(text));
            if (!field.isNull() && widths[column] < length)
                widths[column] = length + 10;
            writeByText(sheet, row, std::uint16_t(column), text);
        }
    }
    for (std::size_t column = 0; column < columns; ++column)
        sheet.setColumnWidth(std::uint16_t(column), widths[column]);
    sheet.save();
}

} // namespace varno
