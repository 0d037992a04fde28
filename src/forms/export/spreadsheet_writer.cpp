/*
 * Wraps libxlsxwriter in constant-memory mode, writing to a partial file named after the target,
 * the process id and a counter. save closes the workbook and renames the partial file over the
 * target. If the writer is destroyed without a successful close, its destructor closes the
 * workbook and deletes the partial file. Every cell write goes through check, which turns a
 * library error code into a std::runtime_error naming the file and the cell. The single date
 * format is created once and used by every worksheet's date-time cells.
 */
#include "forms/export/spreadsheet_writer.h"

#include <xlsxwriter.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace varno {

namespace {

// The header's row limit must equal the library's, or this does not compile.
static_assert(SpreadsheetWriter::kMaxRows == LXW_ROW_MAX);

// A name beside the target that no other export of this process or another one uses.
std::string partialPathFor(const std::string& path) {
    // The process id keeps separate processes apart and the atomic counter keeps this process's
    // exports apart: "out.xlsx.4242-3.partial".
    static std::atomic<unsigned> counter{0};
    return path + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".partial";
}

std::runtime_error workbookError(const std::string& path, const std::string& cause) {
    return std::runtime_error("cannot write the workbook " + path + ": " + cause +
                              "; an earlier file of that name was left as it was");
}

} // namespace

SpreadsheetWriter::SpreadsheetWriter(std::string path, const std::string& sheetName)
    : m_path(std::move(path)), m_partialPath(partialPathFor(m_path)) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // The workbook is opened at the partial path; the target is only touched by the rename in
    // save.
    m_workbook = workbook_new_opt(m_partialPath.c_str(), &options);
    if (!m_workbook)
        throw std::runtime_error("cannot create the workbook " + m_path);
    m_dateTime = workbook_add_format(m_workbook);
    // A constructor that throws never reaches the destructor. If the format or the first sheet
    // fails, this block closes the workbook and removes the partial file before rethrowing.
    try {
        if (!m_dateTime)
            throw std::runtime_error("cannot create the workbook " + m_path +
                                     ": its date format cannot be added");
        addSheet(sheetName);
    } catch (...) {
        closeWorkbook();
        std::remove(m_partialPath.c_str());
        throw;
    }
    // m_dateTime is known to be non-null here, because a null one threw inside the try block.
    format_set_num_format(m_dateTime, "dd/mm/yyyy hh:mm:ss");
}

void SpreadsheetWriter::addSheet(const std::string& sheetName) {
    lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, sheetName.c_str());
    if (!sheet)
        throw std::runtime_error("cannot write the workbook " + m_path + ": the worksheet \"" + sheetName +
                                 "\" cannot be added");
    // m_sheet switches only after the worksheet was added, so later writes go to the newest
    // worksheet.
    m_sheet = sheet;
    ++m_sheetCount;
}

SpreadsheetWriter::~SpreadsheetWriter() {
    // After save or closeWorkbook the pointer is null and there is nothing left to clean up.
    if (!m_workbook)
        return;
    closeWorkbook();
    std::remove(m_partialPath.c_str());
}

int SpreadsheetWriter::closeWorkbook() {
    // std::exchange nulls m_workbook before the close, so the workbook is never closed twice.
    return workbook_close(std::exchange(m_workbook, nullptr));
}

void SpreadsheetWriter::check(int result, std::uint32_t row, std::uint16_t column) const {
    if (result == LXW_NO_ERROR)
        return;
    // A row past the limit gets its own message; every other error uses the library's text. Rows
    // and columns are shown counting from 1.
    if (row >= kMaxRows)
        throw std::runtime_error("cannot write the workbook " + m_path + ": row " + std::to_string(row + 1) +
                                 " is past the " + std::to_string(kMaxRows) +
                                 " rows a worksheet holds; rows past them go on a further worksheet. "
                                 "Nothing was written");
    throw std::runtime_error("cannot write the workbook " + m_path + ": cell at row " +
                             std::to_string(row + 1) + ", column " + std::to_string(column + 1) + ": " +
                             lxw_strerror(static_cast<lxw_error>(result)) + ". Nothing was written");
}

void SpreadsheetWriter::writeText(std::uint32_t row, std::uint16_t column, const std::string& text) {
    check(worksheet_write_string(m_sheet, row, column, text.c_str(), nullptr), row, column);
}

void SpreadsheetWriter::writeNumber(std::uint32_t row, std::uint16_t column, double value) {
    check(worksheet_write_number(m_sheet, row, column, value, nullptr), row, column);
}

void SpreadsheetWriter::writeDateTime(std::uint32_t row, std::uint16_t column, double days) {
    // The same number write as writeNumber, but with the date format, so the serial is shown as a
    // date-time.
    check(worksheet_write_number(m_sheet, row, column, days, m_dateTime), row, column);
}

void SpreadsheetWriter::setColumnWidth(std::uint16_t column, double width) {
    lxw_worksheet* sheet = nullptr;
    // Applies the width on every worksheet; check reports row 0 because no cell is involved.
    LXW_FOREACH_WORKSHEET(sheet, m_workbook) {
        check(worksheet_set_column(sheet, column, column, width, nullptr), 0, column);
    }
}

void SpreadsheetWriter::save() {
    const int result = closeWorkbook();
    // When the close fails, the partial file is removed and the target keeps its old contents.
    if (result != LXW_NO_ERROR) {
        std::remove(m_partialPath.c_str());
        throw workbookError(m_path, lxw_strerror(static_cast<lxw_error>(result)));
    }
    std::error_code error;
    // The error_code overload turns a failed rename into workbookError after the partial file is
    // removed.
    std::filesystem::rename(m_partialPath, m_path, error);
    if (error) {
        std::remove(m_partialPath.c_str());
        throw workbookError(m_path, error.message());
    }
}

} // namespace varno
