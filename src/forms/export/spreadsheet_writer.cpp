#include "forms/export/spreadsheet_writer.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <stdexcept>

namespace varno {

SpreadsheetWriter::SpreadsheetWriter(std::string path, const std::string& sheetName)
    : m_path(std::move(path)), m_workbook(workbook_new(m_path.c_str()))
{
    if (!m_workbook)
        throw std::runtime_error("cannot create the workbook " + m_path);
    m_sheet = workbook_add_worksheet(m_workbook, sheetName.c_str());
    m_dateTime = workbook_add_format(m_workbook);
    format_set_num_format(m_dateTime, "dd/mm/yyyy hh:mm:ss");
}

SpreadsheetWriter::~SpreadsheetWriter()
{
    if (!m_workbook)
        return;
    // The library frees a workbook only by writing it; an unsaved one is written and removed.
    workbook_close(m_workbook);
    std::remove(m_path.c_str());
}

void SpreadsheetWriter::writeText(std::uint32_t row, std::uint16_t column, const std::string& text)
{
    worksheet_write_string(m_sheet, row, column, text.c_str(), nullptr);
}

void SpreadsheetWriter::writeNumber(std::uint32_t row, std::uint16_t column, double value)
{
    worksheet_write_number(m_sheet, row, column, value, nullptr);
}

void SpreadsheetWriter::writeDateTime(std::uint32_t row, std::uint16_t column, double days)
{
    worksheet_write_number(m_sheet, row, column, days, m_dateTime);
}

void SpreadsheetWriter::setColumnWidth(std::uint16_t column, double width)
{
    worksheet_set_column(m_sheet, column, column, width, nullptr);
}

void SpreadsheetWriter::save()
{
    const lxw_error result = workbook_close(m_workbook);
    m_workbook = nullptr;
    if (result != LXW_NO_ERROR)
        throw std::runtime_error("cannot write the workbook " + m_path + ": " + lxw_strerror(result));
}

} // namespace varno
