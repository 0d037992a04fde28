#include "forms/export/spreadsheet_export.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// The workbook as openpyxl (a reader nobody here wrote) sees it: sheet names, then each row
// with its cells' Python types and values.
std::string readBack(const std::string& path)
{
    const std::string command =
        "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); "
        "print(wb.sheetnames); "
        "[print([(type(c.value).__name__, c.value) for c in r]) for r in wb.worksheets[0].iter_rows()]\" '" +
        path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), int(buffer.size()), pipe.get()))
        output += buffer.data();
    return output;
}

class SpreadsheetExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = new varno::testing::TestDatabase(); }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override { host = varno::testing::openHostConnection(*database); }

    std::string path(const char* name) const
    {
        return (std::filesystem::path(database->path()).parent_path() / name).string();
    }

    static varno::testing::TestDatabase* database;
    std::unique_ptr<db::Database> host;
};
varno::testing::TestDatabase* SpreadsheetExportTest::database = nullptr;

TEST_F(SpreadsheetExportTest, TypedCellsUnderAHeaderRow)
{
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select codigo_empresa, cnpj, razao_social, to_date('31/12/2025','dd/mm/yyyy') data, "
                  "to_number(null) vazio",
                  "  from varno_fis.empresa where codigo_empresa = 1"});
    query.open();
    const std::string file = path("empresas.xlsx");
    varno::ExportToSpreadsheet(query, file);
    EXPECT_TRUE(query.eof()) << "the query is left after its last row";
    const std::string workbook = readBack(file);
    EXPECT_NE(workbook.find("['Relatório']"), std::string::npos) << workbook;
    EXPECT_NE(workbook.find("('str', 'CODIGO_EMPRESA'), ('str', 'CNPJ'), ('str', 'RAZAO_SOCIAL'), ('str', 'DATA')"),
              std::string::npos)
        << workbook;
    EXPECT_NE(workbook.find("('int', 1)"), std::string::npos) << workbook;
    EXPECT_NE(workbook.find("('str', '11222333000181')"), std::string::npos) << "a text of digits stays text\n"
                                                                             << workbook;
    EXPECT_NE(workbook.find("('datetime', datetime.datetime(2025, 12, 31, 0, 0))"), std::string::npos) << workbook;
    EXPECT_NE(workbook.find("('int', 0)"), std::string::npos) << "a null number is 0\n" << workbook;
}

TEST_F(SpreadsheetExportTest, NoRowsGiveTheHeaderRowOnly)
{
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select codigo_empresa from varno_fis.empresa where codigo_empresa < 0"});
    query.open();
    const std::string file = path("vazia.xlsx");
    varno::ExportToSpreadsheet(query, file);
    const std::string workbook = readBack(file);
    EXPECT_NE(workbook.find("[('str', 'CODIGO_EMPRESA')]"), std::string::npos) << workbook;
    EXPECT_EQ(workbook.find("int"), std::string::npos) << workbook;
}

TEST_F(SpreadsheetExportTest, UnwritablePathIsAnError)
{
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select 1 x from dual"});
    query.open();
    EXPECT_THROW(varno::ExportToSpreadsheet(query, "/nonexistent-folder/x.xlsx"), std::runtime_error);
}

} // namespace
