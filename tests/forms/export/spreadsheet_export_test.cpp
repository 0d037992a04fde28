/*
 * Tests exportToSpreadsheet, exportTextsToSpreadsheet and SpreadsheetWriter against a demo
 * database created once per suite. Workbooks are written beside the database file and read back,
 * either as a text dump from readWorkbook or through openpyxl. The tests check typed cells, a
 * header-only sheet, cells read from their texts, and column widths. They also check that a failed
 * write leaves an earlier file and its folder unchanged, and that rows beyond one worksheet spill
 * onto further ones.
 */
#include "forms/export/spreadsheet_export.h"
#include "forms/export/spreadsheet_writer.h"
#include "full_disk.h"
#include "test_database.h"
#include "workbook_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

class SpreadsheetExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = new varno::testing::TestDatabase(); }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override { host = varno::testing::openHostConnection(*database); }

    std::string path(const char* name) const {
        // Every workbook goes in the database's folder, so filesBeside can count that folder.
        return (std::filesystem::path(database->path()).parent_path() / name).string();
    }

    // An earlier export at `file`, whose bytes a failed export must leave as they are.
    static std::string writeEarlierFile(const std::string& file) {
        // Returns the same bytes it wrote, so tests can compare against them after a failed
        // export.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "earlier workbook";
        return "earlier workbook";
    }
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        // Reads the whole file as bytes, with no line translation.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Files of the folder besides the database and its journal, to show no partial file is left.
    std::size_t filesBeside(const std::string& file) const {
        const auto folder = std::filesystem::path(file).parent_path();
        // Counts every entry in the folder. Compared before and after a failure, any leftover
        // temporary file raises the count.
        return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    static varno::testing::TestDatabase* database;
    std::unique_ptr<db::Database> host;
};
varno::testing::TestDatabase* SpreadsheetExportTest::database = nullptr;

TEST_F(SpreadsheetExportTest, TypedCellsUnderAHeaderRow) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select codigo_empresa, cnpj, razao_social, to_date('31/12/2025','dd/mm/yyyy') data, "
                  "to_number(null) vazio",
                  "  from varno_fis.empresa where codigo_empresa = 1"});
    query.open();
    const std::string file = path("empresas.xlsx");
    varno::exportToSpreadsheet(query, file);
    // The export reads the query forward until eof.
    EXPECT_TRUE(query.eof()) << "the query is left after its last row";
    const std::string workbook = readWorkbook(file);
    EXPECT_NE(workbook.find("['Relatório']"), std::string::npos) << workbook;
    EXPECT_NE(
        workbook.find("('str', 'CODIGO_EMPRESA'), ('str', 'CNPJ'), ('str', 'RAZAO_SOCIAL'), ('str', 'DATA')"),
        std::string::npos)
        << workbook;
    // The number column gives an int cell, while the CNPJ string of digits stays a str cell.
    EXPECT_NE(workbook.find("('int', 1)"), std::string::npos) << workbook;
    EXPECT_NE(workbook.find("('str', '11222333000181')"), std::string::npos)
        << "a text of digits stays text\n"
        << workbook;
    EXPECT_NE(workbook.find("('datetime', datetime.datetime(2025, 12, 31, 0, 0))"), std::string::npos)
        << workbook;
    // The to_number(null) column gives an int cell of 0.
    EXPECT_NE(workbook.find("('int', 0)"), std::string::npos) << "a null number is 0\n" << workbook;
}

TEST_F(SpreadsheetExportTest, NoRowsGiveTheHeaderRowOnly) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select codigo_empresa from varno_fis.empresa where codigo_empresa < 0"});
    query.open();
    const std::string file = path("vazia.xlsx");
    varno::exportToSpreadsheet(query, file);
    const std::string workbook = readWorkbook(file);
    EXPECT_NE(workbook.find("[('str', 'CODIGO_EMPRESA')]"), std::string::npos) << workbook;
    // With no rows, "int" appears nowhere, so only the header row was written.
    EXPECT_EQ(workbook.find("int"), std::string::npos) << workbook;
}

TEST_F(SpreadsheetExportTest, CellsReadFromTheirTextsInColumnsFittedToThem) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select cnpj, '31/12/2025' texto_data, razao_social, '1,5' metade, codigo_empresa",
                  "  from varno_fis.empresa where codigo_empresa = 1"});
    query.open();
    const std::string file = path("textos.xlsx");
    // The third argument limits the export to the first four columns from the left, so
    // codigo_empresa, the fifth, is left out.
    varno::exportTextsToSpreadsheet(query, file, 4);
    const std::string workbook = readWorkbook(file);
    EXPECT_NE(workbook.find("('int', 11222333000181)"), std::string::npos) << "digits become a number\n"
                                                                           << workbook;
    EXPECT_NE(workbook.find("('datetime', datetime.datetime(2025, 12, 31, 0, 0))"), std::string::npos)
        << workbook;
    EXPECT_NE(workbook.find("('float', 1.5)"), std::string::npos) << "read with the module's decimal comma\n"
                                                                  << workbook;
    EXPECT_EQ(workbook.find("CODIGO_EMPRESA"), std::string::npos) << "only the columns asked for\n"
                                                                  << workbook;
    // A header longer than the default width gets 3 more, a longer value 10 more than itself (the file
    // stores each width with the 0.71 characters of cell padding added).
    EXPECT_NE(workbook.find("('A', 24.71)"), std::string::npos) << "14 digits + 10\n" << workbook;
    // The value '31/12/2025' is no longer than its header, so the header rule decides: 10 + 3 =
    // 13, stored as 13.71.
    EXPECT_NE(workbook.find("('B', 13.71)"), std::string::npos) << "TEXTO_DATA + 3\n" << workbook;
}

TEST_F(SpreadsheetExportTest, UnwritablePathIsAnError) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select 1 x from dual"});
    query.open();
    // Both entry points report a path that cannot be written as std::runtime_error.
    EXPECT_THROW(varno::exportToSpreadsheet(query, "/nonexistent-folder/x.xlsx"), std::runtime_error);
    EXPECT_THROW(varno::exportTextsToSpreadsheet(query, "/nonexistent-folder/x.xlsx", 0), std::runtime_error);
}

// Rows past a worksheet's last go on "Relatório (2)" under the header row again, and the export says
// how many worksheets it took.
TEST_F(SpreadsheetExportTest, RowsPastTheWorksheetContinueOnFurtherWorksheets) {
    // 102³ = 1,061,208 numbered rows: a full first worksheet and 12,633 rows on the second.
    database->exec("CREATE TABLE \"VARNO_GER.DIGITO_TESTE\" (N INTEGER)");
    // Digits 0 to 101. Since 10404 is 102 squared, a*10404 + b*102 + c + 1 runs without gaps from
    // 1 (all zero) to 101*10404 + 101*102 + 101 + 1 = 1061208.
    for (int digit = 0; digit < 102; ++digit)
        database->exec("INSERT INTO \"VARNO_GER.DIGITO_TESTE\" VALUES (" + std::to_string(digit) + ")");
    db::Query query;
    query.setDatabaseName("HOST");
    // The query is read forward only, in a single pass over all the rows.
    query.setUnidirectional(true);
    query.setSql({"select a.n * 10404 + b.n * 102 + c.n + 1 numero",
                  "  from varno_ger.digito_teste a, varno_ger.digito_teste b, varno_ger.digito_teste c",
                  " order by 1"});
    query.open();
    const std::string file = path("continua.xlsx");
    const varno::SpreadsheetSummary written = varno::exportToSpreadsheet(query, file);
    // 1,048,576 rows per sheet include the header row, so the first sheet takes 1,048,575 values.
    // That leaves 1,061,208 − 1,048,575 = 12,633 values, plus a header, on the second sheet.
    EXPECT_EQ(written.rows, 1061208);
    EXPECT_EQ(written.sheets, 2);
    EXPECT_NE(varno::sheetsNotice(written).find("2 planilhas (\"Relatório\" a \"Relatório (2)\")"),
              std::string::npos)
        << varno::sheetsNotice(written);
    // A single-sheet export gives an empty notice.
    EXPECT_EQ(varno::sheetsNotice({10, 1}), "");

    // The workbook as openpyxl reads it: the names, each worksheet's row count and first two values, and
    // the last value of the last worksheet.
    const std::string command =
        "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1], read_only=True); "
        "print(wb.sheetnames); "
        "[print(ws.title, ws.max_row, [r[0] for r in ws.iter_rows(max_row=2, values_only=True)]) "
        "for ws in wb.worksheets]; "
        "print([r[0] for r in wb.worksheets[-1].iter_rows(values_only=True)][-1])\" '" +
        file + "'";
    // pclose is the deleter, so the pipe is closed even when an expectation fails.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string workbook;
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), int(buffer.size()), pipe.get()))
        workbook += buffer.data();
    // Row counts include the header row, and the second sheet resumes at value 1048576.
    EXPECT_EQ(workbook, "['Relatório', 'Relatório (2)']\n"
                        "Relatório 1048576 ['NUMERO', 1]\n"
                        "Relatório (2) 12634 ['NUMERO', 1048576]\n"
                        "1061208\n");
}

TEST_F(SpreadsheetExportTest, AWriterRefusesARowPastItsWorksheetAndWritesNothing) {
    const std::string file = path("cheia.xlsx");
    const std::string earlier = writeEarlierFile(file);
    const std::size_t before = filesBeside(file);
    try {
        varno::SpreadsheetWriter sheet(file, varno::kExportSheetName);
        // kMaxRows - 1 is the last zero-based row a worksheet can hold. The next call asks for one
        // row past it, reported as row 1048577.
        sheet.writeText(varno::SpreadsheetWriter::kMaxRows - 1, 0, "the last row a sheet holds");
        sheet.writeText(varno::SpreadsheetWriter::kMaxRows, 0, "one row too many");
        sheet.save();
        FAIL() << "a row past the worksheet was dropped silently";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("row 1048577 is past the 1048576 rows a worksheet holds"),
                  std::string::npos)
            << error.what();
    }
    // The refused write leaves the earlier file's bytes as they were.
    EXPECT_EQ(contents(file), earlier);
    EXPECT_EQ(filesBeside(file), before) << "no partial workbook is left beside it";
}

TEST_F(SpreadsheetExportTest, AFullDiskLeavesTheEarlierWorkbook) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select codigo_empresa, razao_social from varno_fis.empresa"});
    query.open();
    const std::string file = path("anterior.xlsx");
    const std::string earlier = writeEarlierFile(file);
    const std::size_t before = filesBeside(file);

    std::string message;
    try {
        // FullDisk is destroyed during unwinding, before the catch block runs, so the checks below
        // see a writable disk again.
        const varno::testing::FullDisk full;
        varno::exportToSpreadsheet(query, file);
    } catch (const std::runtime_error& error) {
        message = error.what();
    }

    // The error message names the workbook path that could not be written.
    EXPECT_NE(message.find("cannot write the workbook " + file), std::string::npos) << message;
    EXPECT_EQ(contents(file), earlier);
    EXPECT_EQ(filesBeside(file), before) << "no partial workbook is left beside it";
}

} // namespace
