/*
 * Runs MovementReport directly against a demo database of 3,000 movements through a bound session,
 * writing PDFs and reading them back with pdftotext. The database is shared by the whole suite,
 * while each test gets a fresh session and report. movements() re-reads the rows the last run used
 * by copying that run's beforeOpen bindings, so it must be called after print. Tests compare
 * printed totals with sums of those rows in cents. They also check display options, cost-object
 * filtering, an empty period, progress without widgets, per-page digests and refused filters,
 * which write no file.
 */
#include "bound_session.h"
#include "pdf_text.h"
#include "platform/db/format_settings.h"
#include "platform/db/query.h"
#include "report/movement_query.h"
#include "report/movement_report.h"

#include <QApplication>
#include <QCryptographicHash>

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using namespace varno;
using ::testing::HasSubstr;

// "1.234,56" or "(1.234,56)" in cents.
std::int64_t cents(const std::string& text) {
    // Keeps only the digits, dropping thousand dots and the decimal comma, so "(1.234,56)" gives
    // 123456, and the leading parenthesis makes it -123456. text must not be empty.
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
    // Debit and credit are in cents, rounded from the query's floating value.
    std::int64_t debit;
    std::int64_t credit;
};

double day(const char* text) {
    double days = 0;
    // Turns a dd/mm/yyyy text into the day number the filters hold.
    db::parseDate(text, days);
    return days;
}

// The report of a session bound to a demo database of 3,000 movements, run from its filters.
class ReportPdfTest : public ::testing::Test {
protected:
    // One database for the whole suite, built before its first test and deleted after its last.
    static void SetUpTestSuite() { database = new varno::testing::TestDatabase(3000); }
    static void TearDownTestSuite() { delete database; }

    void SetUp() override {
        session.emplace(*database);
        report.emplace();
        filters.company = 1;
        filters.start = day("01/12/2025");
        filters.end = day("31/12/2025");
        filters.cutOff = day("31/12/2025");
    }
    void TearDown() override {
        // The report goes before the session it was created under, which is the reverse of their
        // creation order.
        report.reset();
        session.reset();
    }

    std::string print(const char* name) {
        // The PDF is written beside the database, and a name reused within a test overwrites the
        // earlier file.
        const std::string pdf = (std::filesystem::path(database->path()).parent_path() / name).string();
        report->writePdf(filters, QString::fromStdString(pdf));
        return pdfText(pdf);
    }

    // The rows the report read, queried again here with the run's bindings.
    std::vector<Movement> movements() {
        db::Query rows;
        rows.setDatabaseName("Data_Base");
        rows.setSql(movementQueryLines());
        // Copying the report's beforeOpen binds the same parameters its last run used, so these
        // are the rows of the last print.
        rows.beforeOpen = report->movementQuery().beforeOpen;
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

    static inline varno::testing::TestDatabase* database = nullptr;
    std::optional<varno::testing::BoundSession> session;
    std::optional<MovementReport> report;
    MovementFilters filters;

    static std::set<std::optional<std::int64_t>> costObjectsOf(const std::vector<Movement>& rows) {
        std::set<std::optional<std::int64_t>> found;
        for (const Movement& row : rows)
            found.insert(row.costObject);
        return found;
    }
};

// The four rows of the display options, each told apart by what it prints.
TEST_F(ReportPdfTest, DisplayOptionsChooseWhatPrints) {
    // The account header starts a line, while the account printed on a movement line follows the
    // document number instead.
    const std::string accountHeader = R"(^Conta Contábil:\s+1101 Venda de mercadorias)";
    const std::string movementLine = R"(DUP-\d{6}/\d)";
    const std::string accountOnMovementLine = R"(DUP-\d{6}/\d\s+1101\s+Venda de mercadorias)";
    // A line with only the account and its three amounts, which is the per-account total line.
    const std::string accountTotalLine =
        R"(^\s+1101 Venda de mercadorias\s+[\d.,()]+\s+[\d.,()]+\s+[\d.,()]+$)";
    const std::string groupHeader = R"(^Grupo:\s+1 Receitas Operacionais)";
    const std::string groupTotalLine = R"(^\s+1 Receitas Operacionais\s+[\d.,()]+\s+[\d.,()]+\s+[\d.,()]+$)";
    struct Row {
        const char* name;
        MovementDisplay display;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Each display is told apart by patterns that must appear and patterns that must not, such as
    // movement lines present only when lines are shown.
    const Row rows[] = {
        {"contas e lançamentos",
         {},
         {groupHeader, accountHeader, movementLine},
         {accountOnMovementLine, accountTotalLine, groupTotalLine}},
        {"uma linha por conta",
         {.lines = false},
         {groupHeader, accountTotalLine},
         {accountHeader, movementLine, groupTotalLine}},
        {"paisagem",
         {.accountBreak = false},
         {groupHeader, accountOnMovementLine, R"(Conta Contábil\s+Descrição\s+C\s*/\s*C)"},
         {accountHeader, accountTotalLine, groupTotalLine}},
        {"uma linha por grupo",
         {.accounts = false},
         {groupTotalLine},
         {groupHeader, accountHeader, movementLine, accountTotalLine}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        filters.display = row.display;
        const std::string text = print("opcoes.pdf");
        ASSERT_FALSE(text.empty());
        EXPECT_THAT(text, HasSubstr("Movimento Bancário por Conta Contábil"));
        EXPECT_THAT(text, HasSubstr("Empresa: ( 01) Varno Comércio de Alimentos Ltda"));
        EXPECT_GT(linesMatching(text, R"(Período: 01/12/2025 a 31/12/2025\s+Data Base: 31/12/2025)"), 0)
            << text;
        EXPECT_THAT(text, HasSubstr("Conta Corrente: 0 - <Todas>"));
        EXPECT_THAT(text, HasSubstr("Grupo: < Todos >"));
        EXPECT_THAT(text, HasSubstr("Conta Contábil: < Todos >"));
        // Every display prints the report's Total line exactly once.
        EXPECT_EQ(linesMatching(text, R"(^Total\s)"), 1) << "the report's total, once";
        for (const std::string& pattern : row.present)
            EXPECT_GT(linesMatching(text, pattern), 0) << "missing " << pattern;
        for (const std::string& pattern : row.absent)
            EXPECT_EQ(linesMatching(text, pattern), 0) << "unexpected " << pattern;
    }
}

// The report's totals against the rows of the movement query, summed here: each group's line of the
// one-line-per-group display and the report's total line.
TEST_F(ReportPdfTest, GroupAndReportTotalsAreTheSumsOfTheRows) {
    // Company 0 and an earlier start give a larger run, with more than three groups, which is
    // asserted below.
    filters.company = 0;
    filters.start = day("01/01/2025");
    filters.display.accounts = false;
    const std::string text = print("totais.pdf");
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

    const std::regex groupLine(
        R"(^\s+(\d+) .*?\s+(\(?[\d.]+,\d\d\)?)\s+(\(?[\d.]+,\d\d\)?)\s+(\(?[\d.]+,\d\d\)?)$)");
    const std::regex totalLine(
        R"(^Total\s+(\(?[\d.]+,\d\d\)?)\s+(\(?[\d.]+,\d\d\)?)\s+(\(?[\d.]+,\d\d\)?)$)");
    std::istringstream lines(text);
    std::size_t groupsSeen = 0;
    bool totalSeen = false;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        // A line counts as a group line only when its leading number is a group found in the rows,
        // so other indented lines with three amounts are skipped.
        if (std::regex_search(line, match, groupLine) && byGroup.count(std::stoll(match[1]))) {
            const auto& [groupDebit, groupCredit] = byGroup[std::stoll(match[1])];
            EXPECT_EQ(cents(match[2]), groupDebit) << line;
            EXPECT_EQ(cents(match[3]), groupCredit) << line;
            // The balance is credit minus debit. For example, debit 100,00 and credit 250,00 must
            // print 150,00.
            EXPECT_EQ(cents(match[4]), groupCredit - groupDebit) << line;
            ++groupsSeen;
        } else if (std::regex_search(line, match, totalLine)) {
            EXPECT_EQ(cents(match[1]), debit);
            EXPECT_EQ(cents(match[2]), credit);
            EXPECT_EQ(cents(match[3]), credit - debit);
            totalSeen = true;
        }
    }
    // Rows of group 0 add to the totals but print no group line of their own, so group 0 is left
    // out of the expected count.
    EXPECT_EQ(groupsSeen, byGroup.size() - byGroup.count(0)) << text;
    EXPECT_TRUE(totalSeen) << text;
}

TEST_F(ReportPdfTest, CostObjectsFilterAndBreakTheAccounts) {
    filters.display.costObjectBreak = true;
    filters.costObjects = {"10", "20"};
    std::string text = print("objetos.pdf");
    EXPECT_GT(linesMatching(text, R"(Objeto Custo:\s+10 Administração)"), 0) << text;
    EXPECT_GT(linesMatching(text, R"(Objeto Custo:\s+20 Comercial)"), 0);
    EXPECT_EQ(linesMatching(text, R"(Objeto Custo:\s+(0|30|40) )"), 0);
    // The rows the run read hold only cost objects 10 and 20.
    EXPECT_EQ(costObjectsOf(movements()), (std::set<std::optional<std::int64_t>>{10, 20}));

    // Without the break the list still filters: only 10 and 20, without the cost-object level.
    filters.display.costObjectBreak = false;
    text = print("objetos-sem-quebra.pdf");
    EXPECT_EQ(linesMatching(text, "Objeto Custo:"), 0);
    EXPECT_EQ(costObjectsOf(movements()), (std::set<std::optional<std::int64_t>>{10, 20}));
}

TEST_F(ReportPdfTest, ABlankFirstLineStoresTheCodesButDoesNotFilter) {
    filters.display.costObjectBreak = true;
    // A blank first entry turns the filter off, but the codes after it are still stored.
    filters.costObjects = {"", "30"};
    print("primeira-em-branco.pdf");

    db::Query keys;
    keys.setDatabaseName("Data_Base");
    // Reads the stored list back, and expects 30 under key 1.
    keys.setSql({"select numero from varno.clausula_in where chave = 1"});
    keys.open();
    ASSERT_FALSE(keys.eof());
    EXPECT_EQ(keys.fieldByName("NUMERO").asInteger(), 30);
    // More than two cost objects in the rows shows that 30 did not filter them.
    EXPECT_GT(costObjectsOf(movements()).size(), 2u);
}

TEST_F(ReportPdfTest, CostObjectZeroTakesTheMovementsWithoutOne) {
    filters.display.costObjectBreak = true;
    filters.costObjects = {"0"};
    const std::string text = print("sem-objeto.pdf");
    // Movements without a cost object come back as 0, not as null, and are the only rows taken.
    EXPECT_EQ(costObjectsOf(movements()), (std::set<std::optional<std::int64_t>>{0}));
    EXPECT_GT(linesMatching(text, "Geral \\(sem rateio\\)"), 0) << text;
    EXPECT_GT(linesMatching(text, "SEM OBJETO DE CUSTO"), 0) << "movements without one count as 0";
}

TEST_F(ReportPdfTest, AReversedPeriodGivesAnEmptyReport) {
    filters.start = day("31/12/2025");
    filters.end = day("01/12/2025");
    const std::string text = print("vazio.pdf");
    // With the start after the end, no rows match. Only the total prints, with zeros, and no group
    // header.
    EXPECT_EQ(linesMatching(text, R"(^Total\s+0,00\s+0,00\s+0,00$)"), 1) << text;
    EXPECT_EQ(linesMatching(text, R"(^Grupo:\s+\d)"), 0);
}

// A run lays its pages out without any window, telling how far it has got.
TEST_F(ReportPdfTest, ARunCreatesNoWindowAndReportsItsProgress) {
    std::vector<RunProgress> steps;
    bool windowSeen = false;
    report->setProgressHandler([&](const RunProgress& progress) {
        steps.push_back(progress);
        // Checked at every step, so a widget that exists at any moment of the run is caught.
        windowSeen = windowSeen || !QApplication::allWidgets().isEmpty();
    });
    filters.start = day("01/01/2025");
    print("progresso.pdf");
    ASSERT_GT(steps.size(), 2u);
    EXPECT_FALSE(windowSeen);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        // One step per page laid out, with pagesMade rising by exactly one, while the rows read
        // never go back.
        EXPECT_EQ(steps[i].pagesMade, steps[i - 1].pagesMade + 1);
        EXPECT_GE(steps[i].rowsRead, steps[i - 1].rowsRead);
    }
    // The last step has read every row the query returns.
    EXPECT_EQ(steps.back().rowsRead, qint64(movements().size()));
}

// Filters the report refuses, each with the window's own message, and nothing written.
// The text of each page of a PDF, with the moment of printing blanked out.
std::vector<std::string> pageTexts(const std::string& text) {
    // The optional colon is captured and put back, so "Emissão: 31/12/2025 10:00:00" becomes
    // "Emissão: <data>".
    static const std::regex printedAt(R"(Emissão(:?) \d\d/\d\d/\d{4} \d\d:\d\d(:\d\d)?)");
    std::vector<std::string> pages;
    std::istringstream in(text);
    // pdftotext ends each page with a form feed, so splitting on it gives one piece per page.
    for (std::string page; std::getline(in, page, '\f');)
        pages.push_back(std::regex_replace(page, printedAt, "Emissão$1 <data>"));
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos)
        pages.pop_back();
    return pages;
}

// The digests file holds one SHA-1 per line, in page order.
std::vector<std::string> linesOf(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Pages are written as they are laid out: the report reads, page for page, as the whole-document writer
// printed it before (the digests of each page's text in tests/report/pages, from the demo database of
// 3,000 movements over its whole period).
TEST_F(ReportPdfTest, StreamedPagesReadAsBefore) {
    struct Run {
        const char* digests;
        MovementDisplay display;
    };
    const Run runs[] = {{"portrait.sha1", {}},
                        {"landscape-cost-objects.sha1", {.accountBreak = false, .costObjectBreak = true}}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.digests);
        filters.company = 0;
        filters.start = day("01/12/2024");
        filters.end = day("31/01/2026");
        filters.cutOff = day("31/01/2026");
        filters.display = run.display;
        const std::vector<std::string> pages = pageTexts(print("paginas.pdf"));
        const std::vector<std::string> expected =
            linesOf(std::string(VARNO_REPORT_PAGES_DIR) + "/" + run.digests);
        // The page counts must match first, so each digest is compared with the line of the same
        // index.
        ASSERT_EQ(pages.size(), expected.size());
        for (std::size_t page = 0; page < pages.size(); ++page) {
            const QByteArray digest =
                QCryptographicHash::hash(QByteArray::fromStdString(pages[page]), QCryptographicHash::Sha1)
                    .toHex();
            ASSERT_EQ(digest.toStdString(), expected[page]) << "page " << page + 1 << " now reads:\n"
                                                            << pages[page];
        }
    }
}

TEST_F(ReportPdfTest, RefusedFiltersWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(MovementFilters&)> set;
        FilterField field;
        const char* message;
    };
    const Case cases[] = {
        {"empresa sem permissão", [](MovementFilters& f) { f.company = 12; }, FilterField::Company,
         "Empresa 12 não cadastrada ou sem permissão para este usuário."},
        {"objeto de custo",
         [](MovementFilters& f) {
             f.costObjects = {"10", "50"};
         },
         FilterField::CostObjects, "Ojeto de Custo (50) não cadastrado!"},
        {"grupo", [](MovementFilters& f) { f.financialGroup = 424242; }, FilterField::FinancialGroup,
         "Grupo de Financeiro inválido !"},
        {"conta contábil", [](MovementFilters& f) { f.accountingAccount = 999999; },
         FilterField::AccountingAccount, "Conta Contábil inexistente!!"},
        {"conta corrente", [](MovementFilters& f) { f.bankAccountNumber = 987654321; },
         FilterField::BankAccount, "ATENÇÃO: Conta Corrente não Localizada. Por Favor Verifique."},
        {"número de duas contas", [](MovementFilters& f) { f.bankAccountNumber = 45872; },
         FilterField::BankAccount,
         "ATENÇÃO: Existem mais de uma Conta Corrente cadastrada com este número. Por favor selecione a "
         "Conta "
         "Desejada na Pesquisa."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the base filters and changes only the field under test.
        MovementFilters refused = filters;
        c.set(refused);
        const std::string pdf =
            (std::filesystem::path(database->path()).parent_path() / "recusado.pdf").string();
        try {
            // A refused filter makes writePdf throw FilterRefused, and returning normally counts
            // as a failure.
            report->writePdf(refused, QString::fromStdString(pdf));
            ADD_FAILURE() << "accepted";
        } catch (const FilterRefused& error) {
            EXPECT_EQ(error.problem().field, c.field);
            EXPECT_EQ(error.problem().message.toStdString(), c.message);
        }
        // Whether or not it threw, no PDF may be left at the path.
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}

} // namespace
