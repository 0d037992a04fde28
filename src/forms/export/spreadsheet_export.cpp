#include "forms/export/spreadsheet_export.h"

#include <xlsxwriter.h>

#include <memory>
#include <stdexcept>

namespace varno {

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

} // namespace

void ExportToSpreadsheet(db::Query& query, const std::string& path)
{
    lxw_workbook* raw = workbook_new(path.c_str());
    if (!raw)
        throw std::runtime_error("cannot create the workbook " + path);
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(raw);
    lxw_worksheet* sheet = workbook_add_worksheet(raw, "Relatório");
    lxw_format* dateTime = workbook_add_format(raw);
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");

    const auto& fields = query.fields();
    for (std::size_t column = 0; column < fields.size(); ++column)
        worksheet_write_string(sheet, 0, lxw_col_t(column), fields[column].fieldName().c_str(), nullptr);

    query.first();
    lxw_row_t row = 1;
    for (; !query.eof(); query.next(), ++row) {
        for (std::size_t index = 0; index < fields.size(); ++index) {
            const db::Field& field = query.fields()[index];
            const auto column = lxw_col_t(index);
            switch (field.dataType()) {
            case db::FieldType::Float:
            case db::FieldType::Integer:
                worksheet_write_number(sheet, row, column, field.asFloat(), nullptr);
                break;
            case db::FieldType::DateTime:
                // Day counts since 1899-12-30 are the workbook's own date-time serials.
                worksheet_write_number(sheet, row, column, field.asDateTime(), dateTime);
                break;
            default:
                if (!field.isNull())
                    worksheet_write_string(sheet, row, column, field.asString().c_str(), nullptr);
            }
        }
    }
    const lxw_error result = workbook_close(workbook.release());
    if (result != LXW_NO_ERROR)
        throw std::runtime_error("cannot write the workbook " + path + ": " + lxw_strerror(result));
}

} // namespace varno
