#pragma once

#include <cstdint>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace varno {

// An Office Open XML workbook being written to `path`, starting with one worksheet; rows and columns
// count from 0 within a worksheet. Rows go out as they are written (the library's constant-memory mode),
// so they must come in order, and a worksheet added with addSheet() takes the cells from then on. The
// workbook is built in a temporary file beside `path` that replaces it only when save() succeeds: a
// failed or abandoned export leaves an earlier file at `path` as it was.
class SpreadsheetWriter {
public:
    // The rows a worksheet holds, header included.
    static constexpr std::uint32_t kMaxRows = 1048576;

    // Raises std::runtime_error naming the file when the workbook cannot be started.
    SpreadsheetWriter(std::string path, const std::string& sheetName);
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    // Starts a further worksheet, which takes the cells written from now on; raises std::runtime_error
    // when it cannot be added.
    void addSheet(const std::string& sheetName);
    int sheetCount() const { return m_sheetCount; }

    // Each raises std::runtime_error when the cell cannot be stored, among them a row past kMaxRows.
    void writeText(std::uint32_t row, std::uint16_t column, const std::string& text);
    void writeNumber(std::uint32_t row, std::uint16_t column, double value);
    // Days since 30/12/1899, the workbook's own date-time serials, shown as dd/mm/yyyy hh:mm:ss.
    void writeDateTime(std::uint32_t row, std::uint16_t column, double days);
    // Width in characters of the default font, on every worksheet added so far.
    void setColumnWidth(std::uint16_t column, double width);

    // Writes the workbook and puts it in place; raises std::runtime_error naming the file when it cannot.
    void save();

private:
    void check(int result, std::uint32_t row, std::uint16_t column) const;
    // Writes the temporary file and frees the workbook; the library does both in one step.
    int closeWorkbook();

    std::string m_path;
    std::string m_partialPath;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    int m_sheetCount = 0;
    lxw_format* m_dateTime = nullptr;
};

} // namespace varno
