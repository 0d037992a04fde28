#include "report_window_fixture.h"

#include "lookup/dateedit/date_time_edit.h"
#include "platform/db/query.h"
#include "report/movement_query.h"

#include <QCheckBox>
#include <QPlainTextEdit>

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using namespace varno;
using ::testing::HasSubstr;

// The text of a PDF as pdftotext lays it out.
std::string pdfText(const std::string& pdf)
{
    const std::string text = pdf + ".txt";
    const std::string command = "pdftotext -layout '" + pdf + "' '" + text + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream file(text);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

int linesMatching(const std::string& text, const std::string& pattern)
{
    const std::regex expression(pattern);
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += std::regex_search(line, expression) ? 1 : 0;
    return count;
}

// "1.234,56" or "(1.234,56)" in cents.
std::int64_t cents(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    return (text.front() == '(' ? -1 : 1) * std::stoll(digits);
}

// One row of the movement query, as the report reads it.
struct Movement {
    std::int64_t group;
    std::int64_t account;
    std::optional<std::int64_t> costObject;
    std::int64_t debit;
    std::int64_t credit;
};

class ReportPdfTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        window->SetCompanyKey(1);
        window->VeraduDateTimeEdit1->setText("01/12/2025");
        window->VeraduDateTimeEdit2->setText("31/12/2025");
        window->VeraduDateTimeEdit3->setText("31/12/2025");
    }

    std::string report(const char* name)
    {
        const std::string pdf = file(name);
        window->GerarPDF(QString::fromStdString(pdf));
        return pdfText(pdf);
    }

    // The rows the report read, queried again here with the window's bindings.
    std::vector<Movement> movements()
    {
        db::Query rows;
        rows.setDatabaseName("Data_Base");
        rows.setSql(MovementQueryLines());
        rows.beforeOpen = window->Q_Relatorio.beforeOpen;
        rows.setUnidirectional(true);
        rows.open();
        std::vector<Movement> result;
        for (; !rows.eof(); rows.next()) {
            const db::Field& costObject = rows.fieldByName("CODIGO_OBJETO_CUSTO");
            result.push_back({rows.fieldByName("CODIGO_GRUPO_EMPENHO").asInteger(),
                              rows.fieldByName("CODIGO_EMPENHO").asInteger(),
                              costObject.isNull() ? std::nullopt : std::optional(costObject.asInteger()),
                              std::llround(rows.fieldByName("VALOR_DEBITO").asFloat() * 100),
                              std::llround(rows.fieldByName("VALOR_CREDITO").asFloat() * 100)});
        }
        return result;
    }

    static std::set<std::optional<std::int64_t>> costObjectsOf(const std::vector<Movement>& rows)
    {
        std::set<std::optional<std::int64_t>> found;
        for (const Movement& row : rows)
            found.insert(row.costObject);
        return found;
    }
};

// The four rows of the display options, each told apart by what it prints.
TEST_F(ReportPdfTest, DisplayOptionsChooseWhatPrints)
{
    const std::string accountHeader = R"(^Conta Contábil:\s+1101 Venda de mercadorias)";
    const std::string movementLine = R"(DUP-\d{6}/\d)";
    const std::string accountOnMovementLine = R"(DUP-\d{6}/\d\s+1101\s+Venda de mercadorias)";
    const std::string accountTotalLine = R"(^\s+1101 Venda de mercadorias\s+[\d.,()]+\s+[\d.,()]+\s+[\d.,()]+$)";
    const std::string groupHeader = R"(^Grupo:\s+1 Receitas Operacionais)";
    const std::string groupTotalLine = R"(^\s+1 Receitas Operacionais\s+[\d.,()]+\s+[\d.,()]+\s+[\d.,()]+$)";
    struct Row {
        const char* name;
        std::function<void()> choose;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Row rows[] = {
        {"contas e lançamentos", [] {}, {groupHeader, accountHeader, movementLine},
         {accountOnMovementLine, accountTotalLine, groupTotalLine}},
        {"uma linha por conta", [&] { window->CheckBox4->setChecked(false); }, {groupHeader, accountTotalLine},
         {accountHeader, movementLine, groupTotalLine}},
        {"paisagem", [&] { window->ckbQuebraCContabil->setChecked(false); },
         {groupHeader, accountOnMovementLine, R"(Conta Contábil\s+Descrição\s+C\s*/\s*C)"},
         {accountHeader, accountTotalLine, groupTotalLine}},
        {"uma linha por grupo", [&] { window->CheckBox3->click(); }, {groupTotalLine},
         {groupHeader, accountHeader, movementLine, accountTotalLine}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window->CheckBox3->setChecked(true);
        window->CheckBox4->setChecked(true);
        window->ckbQuebraCContabil->setChecked(true);
        row.choose();
        const std::string text = report("opcoes.pdf");
        ASSERT_FALSE(text.empty());
        EXPECT_THAT(text, HasSubstr("Movimento Bancário por Conta Contábil"));
        EXPECT_THAT(text, HasSubstr("Empresa: ( 01) Varno Comércio de Alimentos Ltda"));
        EXPECT_GT(linesMatching(text, R"(Período: 01/12/2025 a 31/12/2025\s+Data Base: 31/12/2025)"), 0) << text;
        EXPECT_THAT(text, HasSubstr("Conta Corrente: 0 - <Todas>"));
        EXPECT_THAT(text, HasSubstr("Grupo: < Todos >"));
        EXPECT_THAT(text, HasSubstr("Conta Contábil: < Todos >"));
        EXPECT_EQ(linesMatching(text, R"(^Total\s)"), 1) << "the report's total, once";
        for (const std::string& pattern : row.present)
            EXPECT_GT(linesMatching(text, pattern), 0) << "missing " << pattern;
        for (const std::string& pattern : row.absent)
            EXPECT_EQ(linesMatching(text, pattern), 0) << "unexpected " << pattern;
    }
}

// The report's totals against the rows of the movement query, summed here: each group's line of the
// one-line-per-group display and the report's total line.
TEST_F(ReportPdfTest, GroupAndReportTotalsAreTheSumsOfTheRows)
{
    window->SetCompanyKey(0);
    window->VeraduDateTimeEdit1->setText("01/01/2025");
    window->CheckBox3->click();
    const std::string text = report("totais.pdf");
    ASSERT_FALSE(text.empty());

    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> byGroup; // debit, credit
    std::int64_t debit = 0, credit = 0;
    for (const Movement& row : movements()) {
        byGroup[row.group].first += row.debit;
        byGroup[row.group].second += row.credit;
        debit += row.debit;
        credit += row.credit;
    }
    ASSERT_GT(byGroup.size(), 3u);

    const std::regex groupLine(R"(^\s+(\d+) .*?\s+(\(?[\d.]+,\d\d\)?)\s+(\(?[\d.]+,\d\d\)?)\s+(\(?[\d.]+,\d\d\)?)$)");
    const std::regex totalLine(R"(^Total\s+(\(?[\d.]+,\d\d\)?)\s+(\(?[\d.]+,\d\d\)?)\s+(\(?[\d.]+,\d\d\)?)$)");
    std::istringstream lines(text);
    std::size_t groupsSeen = 0;
    bool totalSeen = false;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, groupLine) && byGroup.count(std::stoll(match[1]))) {
            const auto& [groupDebit, groupCredit] = byGroup[std::stoll(match[1])];
            EXPECT_EQ(cents(match[2]), groupDebit) << line;
            EXPECT_EQ(cents(match[3]), groupCredit) << line;
            EXPECT_EQ(cents(match[4]), groupCredit - groupDebit) << line;
            ++groupsSeen;
        } else if (std::regex_search(line, match, totalLine)) {
            EXPECT_EQ(cents(match[1]), debit);
            EXPECT_EQ(cents(match[2]), credit);
            EXPECT_EQ(cents(match[3]), credit - debit);
            totalSeen = true;
        }
    }
    EXPECT_EQ(groupsSeen, byGroup.size() - byGroup.count(0)) << text;
    EXPECT_TRUE(totalSeen) << text;
}

TEST_F(ReportPdfTest, CostObjectsFilterAndBreakTheAccounts)
{
    window->ckbxObjetoCusto->click();
    window->MemoObjetoCusto->setPlainText("10\n20");
    std::string text = report("objetos.pdf");
    EXPECT_GT(linesMatching(text, R"(Objeto Custo:\s+10 Administração)"), 0) << text;
    EXPECT_GT(linesMatching(text, R"(Objeto Custo:\s+20 Comercial)"), 0);
    EXPECT_EQ(linesMatching(text, R"(Objeto Custo:\s+(0|30|40) )"), 0);
    EXPECT_EQ(costObjectsOf(movements()), (std::set<std::optional<std::int64_t>>{10, 20}));

    // Cleared, the box keeps its hidden lines: still only 10 and 20, without the cost-object level.
    window->ckbxObjetoCusto->click();
    text = report("objetos-sem-quebra.pdf");
    EXPECT_EQ(linesMatching(text, "Objeto Custo:"), 0);
    EXPECT_EQ(costObjectsOf(movements()), (std::set<std::optional<std::int64_t>>{10, 20}));
}

TEST_F(ReportPdfTest, ABlankFirstLineStoresTheCodesButDoesNotFilter)
{
    window->ckbxObjetoCusto->click();
    window->MemoObjetoCusto->setPlainText("\n30");
    report("primeira-em-branco.pdf");

    db::Query keys;
    keys.setDatabaseName("Data_Base");
    keys.setSql({"select numero from varno.clausula_in where chave = 1"});
    keys.open();
    ASSERT_FALSE(keys.eof());
    EXPECT_EQ(keys.fieldByName("NUMERO").asInteger(), 30);
    EXPECT_GT(costObjectsOf(movements()).size(), 2u);
}

TEST_F(ReportPdfTest, CostObjectZeroTakesTheMovementsWithoutOne)
{
    window->ckbxObjetoCusto->click();
    window->MemoObjetoCusto->setPlainText("0");
    const std::string text = report("sem-objeto.pdf");
    EXPECT_EQ(costObjectsOf(movements()), (std::set<std::optional<std::int64_t>>{0}));
    EXPECT_GT(linesMatching(text, "Geral \\(sem rateio\\)"), 0) << text;
    EXPECT_GT(linesMatching(text, "SEM OBJETO DE CUSTO"), 0) << "movements without one count as 0";
}

TEST_F(ReportPdfTest, AReversedPeriodGivesAnEmptyReport)
{
    window->VeraduDateTimeEdit1->setText("31/12/2025");
    window->VeraduDateTimeEdit2->setText("01/12/2025");
    const std::string text = report("vazio.pdf");
    EXPECT_EQ(linesMatching(text, R"(^Total\s+0,00\s+0,00\s+0,00$)"), 1) << text;
    EXPECT_EQ(linesMatching(text, R"(^Grupo:\s+\d)"), 0);
}

} // namespace
