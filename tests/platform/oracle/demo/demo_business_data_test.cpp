// The demo database's business data: the same seed gives the same data, documents carry valid
// check digits, and the report's movement query finds rows in every branch and edge case.

#include "../sql/movement_query.h"
#include "test_database.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/oracle/demo/demo_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using oracle::sql::testing::movementQuery;
using varno::testing::TestDatabase;

// Builds demo databases through createDemoDatabase and checks them in two ways. RawDatabase reads
// the SQLite file directly for counts, checksums and document numbers. The DemoMovementQuery
// fixture runs the report's movement query through a host connection, with filters bound by name.
// SeededDatabase makes a fresh database per seed in its own temporary folder and deletes it
// afterwards. The fixture shares one TestDatabase across its tests, finds each fixed case by the
// DOCUMENTO of its bank movement, and dates its filters around ReferenceDate.
constexpr double ReferenceDate = 46022; // 31/12/2025
// Movements asked of the database shared by every DemoMovementQuery test.
constexpr std::int64_t Movements = 2000;

// Tables that checksum hashes, in this order; a difference in a table left out here cannot make
// the same-seed test fail.
constexpr std::array<const char*, 21> BusinessTables{"VARNO_FIS.EMPRESA",
                                                     "VARNO_FIS.CONTA_CONTABIL",
                                                     "VARNO_GER.GRUPO_EMPENHO",
                                                     "VARNO_GER.EMPENHO",
                                                     "VARNO_GER.OBJETO_CUSTO",
                                                     "VARNO_FIN.BANCO",
                                                     "VARNO_FIN.AGENCIA",
                                                     "VARNO_FIN.CONTA_CORRENTE",
                                                     "VARNO_FIN.HISTORICO_BANCARIO",
                                                     "VARNO_FIN.ESPECIE_MOVIMENTO",
                                                     "VARNO_FIN.MOVIMENTO_BANCARIO",
                                                     "VARNO_MAT.FORNECEDOR",
                                                     "VARNO_FIN.CLIENTE",
                                                     "VARNO_FIN.TITULO_PAGAR",
                                                     "VARNO_FIN.CUSTO_TITULO_PAGAR",
                                                     "VARNO_FIN.PAGAMENTO_TITULO",
                                                     "VARNO_FIN.TITULO_RECEBER",
                                                     "VARNO_FIN.RECEBIMENTO_TITULO",
                                                     "VARNO_FIN.CREDITO_INDEFINIDO",
                                                     "VARNO_FIN.CHEQUE_PRE",
                                                     "VARNO_FIN.MOVIMENTO_CHEQUE_PRE"};

// Raw read access to a database file, for what the server does not need to be involved in.
class RawDatabase {
public:
    // Opened read-only, so the checks cannot change the database they inspect.
    explicit RawDatabase(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~RawDatabase() { sqlite3_close(m_db); }

    // Steps a prepared statement to its end and reads every column as text. SQL NULL becomes the
    // string <null>, so a null stays apart from an empty text. A statement that does not prepare
    // throws with SQLite's message.
    std::vector<std::vector<std::string>> rows(const std::string& sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        std::vector<std::vector<std::string>> result;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string>& row = result.emplace_back();
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
        }
        sqlite3_finalize(statement);
        return result;
    }
    // First column of the first row; at() throws std::out_of_range if the query returns no row.
    std::string value(const std::string& sql) const { return rows(sql).at(0).at(0); }

    // FNV-1a over every value of every business table, in key order.
    std::uint64_t checksum() const {
        // Each byte is XORed into the hash, which is then multiplied by the FNV prime.
        std::uint64_t hash = 14695981039346656037ULL;
        // Rows come in order of their first column, so the hash does not follow storage order. A
        // 0x1F byte after each value keeps value boundaries in the hash, so values 1 and 23 differ
        // from 12 and 3.
        for (const char* table : BusinessTables)
            for (const auto& row : rows(std::string("SELECT * FROM \"") + table + "\" ORDER BY 1"))
                for (const std::string& value : row)
                    for (char c : value + '\x1f')
                        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        return hash;
    }

private:
    sqlite3* m_db = nullptr;
};

// A demo database made with a given seed in a folder of its own.
class SeededDatabase {
public:
    // mkdtemp replaces the six X characters in place, so pattern then names the folder it created;
    // the database is written only after the folder exists.
    SeededDatabase(std::int64_t movements, std::uint32_t seed) {
        std::string pattern = (std::filesystem::temp_directory_path() / "varno-demo-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_folder = pattern;
        oracle::demo::createDemoDatabase(path(), {movements, seed});
    }
    // Removes the folder together with the database and anything written beside it.
    ~SeededDatabase() { std::filesystem::remove_all(m_folder); }
    std::string path() const { return (m_folder / "demo.db").string(); }

private:
    std::filesystem::path m_folder;
};

// Check digits with the weight tables of the Receita Federal, written out.
bool validCheckDigits(const std::string& number, const std::vector<int>& first,
                      const std::vector<int>& second) {
    // The length must be one more than the second weight table, 14 for CNPJ and 11 for CPF, and
    // every character must be a digit; an empty string fails here.
    if (number.size() != second.size() + 1 ||
        !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    // Weighted sum of the leading digits, one digit per weight; a remainder below 2 gives 0,
    // otherwise 11 minus the remainder. For CPF 52998224725 the first sum is 295, 295 % 11 = 9,
    // and 11 - 9 = 2 matches the tenth character. The second sum is 347, remainder 6, giving 5,
    // the last character.
    const auto digit = [&](const std::vector<int>& weights) {
        int sum = 0;
        for (std::size_t i = 0; i < weights.size(); ++i)
            sum += (number[i] - '0') * weights[i];
        return sum % 11 < 2 ? 0 : 11 - sum % 11;
    };
    // Each computed digit is compared with the character right after the digits it weighed.
    return digit(first) == number[first.size()] - '0' && digit(second) == number[second.size()] - '0';
}

bool validCnpj(const std::string& n) {
    return validCheckDigits(n, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool validCpf(const std::string& n) {
    return validCheckDigits(n, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

// One valid number of each kind, and the same number with its last digit raised by one, so the
// helper is checked before it judges the demo data.
TEST(DemoDocuments, CheckDigitRulesOfTheTestAreRight) {
    EXPECT_TRUE(validCnpj("11222333000181"));
    EXPECT_FALSE(validCnpj("11222333000182"));
    EXPECT_TRUE(validCpf("52998224725"));
    EXPECT_FALSE(validCpf("52998224726"));
}

// Seed 7 twice and seed 8 once, each with 3000 movements: equal seeds must hash alike and the
// other seed differently.
TEST(DemoData, SameSeedSameDataOtherSeedOtherData) {
    const SeededDatabase first(3000, 7), again(3000, 7), other(3000, 8);
    const std::uint64_t checksum = RawDatabase(first.path()).checksum();
    EXPECT_EQ(checksum, RawDatabase(again.path()).checksum());
    EXPECT_NE(checksum, RawDatabase(other.path()).checksum());
}

TEST(DemoData, WritesTheMovementsAskedForAndNoneForZero) {
    // Zero and 500 must give exactly that many movements; asking for one gives the fixed cases
    // instead, more than 30 rows.
    for (const std::int64_t movements : {0, 1, 500}) {
        const SeededDatabase database(movements, 3);
        const RawDatabase raw(database.path());
        const std::string written = raw.value("SELECT COUNT(*) FROM \"VARNO_FIN.MOVIMENTO_BANCARIO\"");
        // A database with movements always holds the fixed cases, however few were asked for.
        if (movements == 500 || movements == 0)
            EXPECT_EQ(written, std::to_string(movements));
        else
            EXPECT_GT(std::stoi(written), 30);
        // Commitments are reference data, so their count stays 26 whatever the movement count,
        // zero included.
        EXPECT_EQ(raw.value("SELECT COUNT(*) FROM \"VARNO_GER.EMPENHO\""), "26") << "reference data always";
    }
}

// The neutral filters over the thirteen months and the weeks after them, overridable by name.
class DemoMovementQuery : public ::testing::Test {
protected:
    // One database and one host connection serve the whole suite. The host handle is released from
    // its owner into a raw static, and TearDownTestSuite deletes it before the database it was
    // opened on.
    static void SetUpTestSuite() {
        database = new TestDatabase(Movements);
        host = varno::testing::openHostConnection(*database).release();
    }
    static void TearDownTestSuite() {
        delete host;
        delete database;
    }

    // One report row, filled by report from fields of matching names, in the order of these
    // members.
    struct ReportRow {
        std::string origin, group, account, costObject, type;
        std::int64_t movement;
        double amount, debit, credit;
    };

    // googletest builds a new fixture object for each test. A test that changes these maps
    // therefore leaves the next test starting from these values again.
    std::map<std::string, double> numbers{{"EMPRESA", 0}, {"GRUPO", 0}, {"EMPENHO", 0}, {"CONTA", 0}};
    std::map<std::string, double> dates{{"DATA_INICIAL", ReferenceDate - 400},
                                        {"DATA_FINAL", ReferenceDate + 30},
                                        {"DATA_BASE", ReferenceDate + 30}};
    std::map<std::string, std::string> switches{{"BANCARIO", "S"}, {"TRANSFERENCIA", "S"},
                                                {"PAGAR", "S"},    {"RECEBER", "S"},
                                                {"ESTORNO", "S"},  {"DEMONSTRATIVO", "S"}};

    // Uppercases byte by byte through unsigned char, since std::toupper needs non-negative values.
    static std::string upper(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        return text;
    }

    // Parameter names are matched case-insensitively through upper. Numbers bind as floats, dates
    // as date-times and switches as strings; SOMENTE_ATIVA binds as 0 and CODIGO_OBJETO_CUSTO is
    // cleared. A parameter with any other name is left untouched.
    void bindFilters(db::Query& query) const {
        for (db::Param& param : query.params()) {
            const std::string name = upper(param.name());
            if (numbers.count(name))
                param.setAsFloat(numbers.at(name));
            else if (dates.count(name))
                param.setAsDateTime(dates.at(name));
            else if (switches.count(name))
                param.setAsString(switches.at(name));
            else if (name == "SOMENTE_ATIVA")
                param.setAsInteger(0);
            else if (name == "CODIGO_OBJETO_CUSTO")
                param.clear();
        }
    }

    // Splits on newlines and always keeps the piece after the last one. A text ending in a newline
    // gives a trailing empty line, and an empty text gives one empty line.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> result;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            result.push_back(text.substr(start, end - start));
        result.push_back(text.substr(start));
        return result;
    }

    // Runs the full movement query forward-only on the HOST connection with the current filters,
    // copying each row into a ReportRow.
    std::vector<ReportRow> report() const {
        db::Query query;
        query.setDatabaseName("HOST");
        query.setUnidirectional(true);
        query.setSql(lines(movementQuery));
        bindFilters(query);
        query.open();
        std::vector<ReportRow> rows;
        for (; !query.eof(); query.next())
            rows.push_back(
                {query.fieldByName("ORIGEM").asString(), query.fieldByName("DESCRICAO_GRUPO").asString(),
                 query.fieldByName("CODIGO_EMPENHO").asString(),
                 query.fieldByName("CODIGO_OBJETO_CUSTO").asString(), query.fieldByName("TIPO").asString(),
                 query.fieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").asInteger(),
                 query.fieldByName("VALOR").asFloat(), query.fieldByName("VALOR_DEBITO").asFloat(),
                 query.fieldByName("VALOR_CREDITO").asFloat()});
        return rows;
    }

    // The report's rows of the movement written with a document.
    std::vector<ReportRow> rowsOf(const std::string& document) const {
        // Takes the smallest movement key written with that document; value throws if no movement
        // has it. The whole report then runs and only rows of that movement are kept, so any
        // filter change made before the call applies.
        const std::int64_t key =
            std::stoll(RawDatabase(database->path())
                           .value("SELECT SEQUENCIAL_MOVIMENTO_BANCARIO FROM "
                                  "\"VARNO_FIN.MOVIMENTO_BANCARIO\" WHERE DOCUMENTO = '" +
                                  document + "' ORDER BY 1"));
        std::vector<ReportRow> rows;
        for (const ReportRow& row : report())
            if (row.movement == key)
                rows.push_back(row);
        return rows;
    }

    // Each row becomes its amount to two decimals plus account/cost object, e.g. 5, 3101, 10 gives
    // 5.00 3101/10. Sorting as strings makes the comparison ignore report order and puts -5.00
    // before 100.00.
    static std::vector<std::string> amountsAndAccounts(const std::vector<ReportRow>& rows) {
        std::vector<std::string> result;
        for (const ReportRow& row : rows) {
            char amount[32];
            std::snprintf(amount, sizeof amount, "%.2f", row.amount);
            result.push_back(std::string(amount) + " " + row.account + "/" + row.costObject);
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    static TestDatabase* database;
    static db::Database* host;
};
TestDatabase* DemoMovementQuery::database = nullptr;
db::Database* DemoMovementQuery::host = nullptr;

TEST_F(DemoMovementQuery, EveryBranchOfTheQueryHasRows) {
    const std::string text = movementQuery;
    // Takes the text between the from-subquery opener, 9 characters with its newline, and the
    // alias Mov.
    const std::size_t begin = text.find("  from (\n") + 9, end = text.find(") Mov,");
    const std::string view = text.substr(begin, end - begin);
    std::vector<std::string> branches;
    // Splits on union all plus newline, 10 characters, so each branch can run alone.
    for (std::size_t start = 0, next; start != std::string::npos; start = next) {
        next = view.find("union all\n", start);
        branches.push_back(view.substr(start, next == std::string::npos ? next : next - start));
        if (next != std::string::npos)
            next += 10;
    }
    // A changed branch count stops the test before it runs pieces cut in the wrong places.
    ASSERT_EQ(branches.size(), 16u);
    for (const std::string& branch : branches) {
        db::Query query;
        query.setDatabaseName("HOST");
        query.setSql(lines(branch));
        // Every branch gets the same filters; a branch without rows fails with its first line as
        // the message.
        bindFilters(query);
        query.open();
        EXPECT_FALSE(query.eof()) << "no rows for " << branch.substr(0, branch.find('\n'));
    }
}

TEST_F(DemoMovementQuery, PaymentOfTenSpreadFiftyThirtyTwenty) {
    // A payment of 10 is spread as 5, 3 and 2 over three accounts, each with its own cost object.
    EXPECT_EQ(amountsAndAccounts(rowsOf("RATEIO-50-30-20")),
              (std::vector<std::string>{"2.00 6101/30", "3.00 3103/20", "5.00 3101/10"}));
}

TEST_F(DemoMovementQuery, AdditionsAndDiscountsUnderTheirAccounts) {
    // Discounts come out negative under their own accounts, beside the principal's row.
    EXPECT_EQ(amountsAndAccounts(rowsOf("REC-DESCONTO")),
              (std::vector<std::string>{"-5.00 5104/0", "100.00 1101/0"}));
    EXPECT_EQ(amountsAndAccounts(rowsOf("PAG-EMP2")),
              (std::vector<std::string>{"-2.50 2102/0", "-5.00 2102/0", "10.00 5103/0", "12.50 5102/0",
                                        "500.00 3102/20"}));
}

TEST_F(DemoMovementQuery, ReversedPaymentAndItsReversalCancelOut) {
    const auto reversed = rowsOf("PAG-ESTORNADO"), reversal = rowsOf("ESTORNO");
    // The two rows of the reversed payment debit 200 in all, and the reversal's credits must match
    // that sum.
    ASSERT_EQ(reversed.size(), 2u) << "one row per cost item of the payable";
    double debit = 0, credit = 0;
    for (const ReportRow& row : reversed)
        debit += row.debit;
    for (const ReportRow& row : reversal)
        credit += row.credit;
    EXPECT_DOUBLE_EQ(debit, 200.0);
    EXPECT_DOUBLE_EQ(credit, debit);
}

TEST_F(DemoMovementQuery, TransfersAreListedOnlyAsTransfers) {
    for (const char* document : {"TRF-001", "TRF-AUTO", "APLIC", "RESGATE"})
        for (const ReportRow& row : rowsOf(document))
            EXPECT_EQ(row.origin, "T") << document;
    // With transfers switched off, a transfer disappears instead of showing up under another
    // origin.
    switches["TRANSFERENCIA"] = "N";
    EXPECT_TRUE(rowsOf("TRF-001").empty());
}

TEST_F(DemoMovementQuery, CutOffAndTheWholeLastDay) {
    EXPECT_EQ(rowsOf("APOS-CORTE").size(), 1u);
    // The period now ends on the reference day with a base one day later, so ULTIMO-DIA is in and
    // APOS-CORTE is out. Moving the base to the reference day itself then drops ULTIMO-DIA.
    dates["DATA_FINAL"] = ReferenceDate;
    dates["DATA_BASE"] = ReferenceDate + 1;
    EXPECT_EQ(rowsOf("ULTIMO-DIA").size(), 1u) << "18:30 on the last day of the period";
    EXPECT_TRUE(rowsOf("APOS-CORTE").empty());
    dates["DATA_BASE"] = ReferenceDate;
    EXPECT_TRUE(rowsOf("ULTIMO-DIA").empty()) << "after midnight of the cut-off date";
}

TEST_F(DemoMovementQuery, CompanyFilterFollowsTheBankAccount) {
    // With company 1 selected, rows follow the company of the bank account, not of the payable or
    // receivable.
    numbers["EMPRESA"] = 1;
    EXPECT_EQ(rowsOf("PAG-EMP2").size(), 5u) << "company 2's payable paid from company 1's account";
    EXPECT_TRUE(rowsOf("REC-EMP1").empty()) << "company 1's receivable received on company 2's account";
    // Reset to 0 before the cases of other companies are checked.
    numbers["EMPRESA"] = 0;
    EXPECT_TRUE(rowsOf("EMPRESA-OCULTA").empty()) << "company 12 is not permitted";
    EXPECT_EQ(rowsOf("FILIAL-150").size(), 1u);
}

TEST_F(DemoMovementQuery, PlainMovementEdgeCases) {
    // The demonstrative movement lists once, as type M, with debit and credit summing to zero; it
    // vanishes once DEMONSTRATIVO is N.
    const auto demonstrative = rowsOf("PREVISAO");
    ASSERT_EQ(demonstrative.size(), 1u);
    EXPECT_EQ(demonstrative[0].type, "M");
    EXPECT_EQ(demonstrative[0].debit + demonstrative[0].credit, 0.0);
    EXPECT_TRUE(rowsOf("VALOR-ZERO").empty());
    // at(0) throws if the document yields no row, which fails the test.
    EXPECT_EQ(rowsOf("SEM-CONTA").at(0).group, "SEM EMPENHO!");
    EXPECT_EQ(rowsOf("OBJ-ZERO").at(0).costObject, "0");
    EXPECT_EQ(rowsOf("CRED-ID").size(), 1u) << "an identified credit is listed once, as a credit";
    switches["DEMONSTRATIVO"] = "N";
    EXPECT_TRUE(rowsOf("PREVISAO").empty());
}

TEST_F(DemoMovementQuery, ReferenceDataHasTheCasesTheFormsCheck) {
    const RawDatabase raw(database->path());
    // The largest count of company 1 accounts under one account number must be 2.
    EXPECT_EQ(raw.value("SELECT COUNT(*) FROM \"VARNO_FIN.CONTA_CORRENTE\" WHERE CODIGO_EMPRESA = 1 "
                        "GROUP BY NUMERO_CONTA ORDER BY 1 DESC LIMIT 1"),
              "2")
        << "two accounts of one company share a number";
    EXPECT_NE(raw.value("SELECT COUNT(*) FROM \"VARNO_FIN.CONTA_CORRENTE\" WHERE ATIVA = 'N'"), "0");
    // SQLite returns the comparison as 1 when accounts span more than three banks.
    EXPECT_EQ(raw.value("SELECT COUNT(DISTINCT A.CODIGO_BANCO) > 3 FROM \"VARNO_FIN.CONTA_CORRENTE\" C "
                        "JOIN \"VARNO_FIN.AGENCIA\" A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"),
              "1");
    EXPECT_EQ(raw.value("SELECT COUNT(*) FROM \"VARNO_GER.EMPENHO\" WHERE ATIVO = 0"), "2");
    EXPECT_EQ(raw.value("SELECT COUNT(*) FROM \"VARNO_GER.EMPENHO\" WHERE TIPO_EMPENHO_FINANCEIRO = 0"), "2");
    // Cost objects in key order as code:active, with 50 and 60 inactive.
    EXPECT_EQ(raw.value("SELECT GROUP_CONCAT(CODIGO_OBJETO_CUSTO || ':' || ATIVO) FROM "
                        "(SELECT * FROM \"VARNO_GER.OBJETO_CUSTO\" ORDER BY 1)"),
              "0:1,10:1,20:1,30:1,40:1,50:0,60:0");
    // Movement types C, D and M each belong to at least one movement.
    EXPECT_EQ(raw.value("SELECT GROUP_CONCAT(TIPO) FROM (SELECT DISTINCT E.TIPO FROM "
                        "\"VARNO_FIN.MOVIMENTO_BANCARIO\" M JOIN \"VARNO_FIN.ESPECIE_MOVIMENTO\" E "
                        "ON E.CODIGO_ESPECIE_MOVIMENTO = M.CODIGO_ESPECIE_MOVIMENTO ORDER BY 1)"),
              "C,D,M");
    // A DATA with a fractional part carries a time of day.
    EXPECT_NE(
        raw.value(
            "SELECT COUNT(*) FROM \"VARNO_FIN.MOVIMENTO_BANCARIO\" WHERE DATA <> CAST(DATA AS INTEGER)"),
        "0")
        << "movements with a time of day";
}

TEST_F(DemoMovementQuery, TheDemoUserHasDocumentsTheOnlineAccountingCannotPost) {
    const RawDatabase raw(database->path());
    // Pending postings are looked up by the user name of the database's own login.
    const std::string user = database->credentials().user;
    EXPECT_NE(
        raw.value("SELECT COUNT(*) FROM \"VARNO_FIS.CTB_ONLINE_PENDENCIA\" WHERE USUARIO = '" + user + "'"),
        "0");
    EXPECT_EQ(raw.value("SELECT MAX(LENGTH(DESCRICAO_ERRO)) > 250 FROM \"VARNO_FIS.CTB_ONLINE_PENDENCIA\""),
              "1")
        << "one description is longer than the inconsistency grid shows";
}

TEST_F(DemoMovementQuery, DocumentsHaveValidCheckDigits) {
    const RawDatabase raw(database->path());
    // Each document must pass the CNPJ rules or the CPF rules. The count that follows requires at
    // least one customer with an 11-digit number.
    for (const char* sql :
         {"SELECT CNPJ FROM \"VARNO_FIS.EMPRESA\" WHERE CNPJ IS NOT NULL",
          "SELECT CNPJ FROM \"VARNO_MAT.FORNECEDOR\"", "SELECT CNPJ_CPF FROM \"VARNO_FIN.CLIENTE\""})
        for (const auto& row : raw.rows(sql))
            EXPECT_TRUE(validCnpj(row[0]) || validCpf(row[0])) << row[0];
    EXPECT_NE(raw.value("SELECT COUNT(*) FROM \"VARNO_FIN.CLIENTE\" WHERE LENGTH(CNPJ_CPF) = 11"), "0");
}

TEST_F(DemoMovementQuery, CompanyAboveNinetyNineShowsAsNumberSigns) {
    // The company list runs with no parameters bound.
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql(lines(oracle::sql::testing::companyListQuery));
    query.open();
    std::vector<std::string> companies;
    for (; !query.eof(); query.next())
        companies.push_back(query.fieldByName("RAZAO_SOCIAL").asString());
    const std::string branch = "(###) Varno Distribuidora de Alimentos e Bebidas Horizonte Ltda";
    EXPECT_NE(std::find(companies.begin(), companies.end(), branch), companies.end());
    EXPECT_EQ(companies.size(), 5u) << "companies 1, 2, 5 and 150, and <Todas>; 12 is not permitted";
}

} // namespace
