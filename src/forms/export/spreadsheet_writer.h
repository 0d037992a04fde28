#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace varno {

// An Office Open XML workbook being written to `path`, with one worksheet; rows and columns count
// from 0. Nothing reaches the file until save(); a writer dropped unsaved leaves no file behind.
class SpreadsheetWriter {
public:
    // Raises std::runtime_error naming the file when the workbook cannot be started.
    SpreadsheetWriter(std::string path, const std::string& sheetName);
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    void writeText(std::uint32_t row, std::uint16_t column, const std::string& text);
    void writeNumber(std::uint32_t row, std::uint16_t column, double value);
    // Days since 30/12/1899, the workbook's own date-time serials, shown as dd/mm/yyyy hh:mm:ss.
    void writeDateTime(std::uint32_t row, std::uint16_t column, double days);
    // Width in characters of the default font.
    void setColumnWidth(std::uint16_t column, double width);

    // Writes the workbook; raises std::runtime_error naming the file when it cannot.
    void save();

private:
    std::string m_path;
    lxw_workbook* m_workbook;
    lxw_worksheet* m_sheet;
    lxw_format* m_dateTime;
};

} // namespace varno
