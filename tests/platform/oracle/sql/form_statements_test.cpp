// The statements of the report window, the search dialogs, the error window and the
// inconsistency report, as they send them.

#include "test_database.h"

#include "platform/oracle/error.h"

#include <gtest/gtest.h>

namespace oracle::sql::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The expected counts in the tests below follow from these rows: three bank accounts, one of them
// inactive, two of them numbered 1001; two agencies; two empenho groups; and three cost objects,
// one inactive.
const char* accountsFixture = R"sql(
INSERT INTO "VARNO_FIN.AGENCIA" VALUES (1, 341, '0001', 'Centro'), (2, 1, '1234', 'Sul');
INSERT INTO "VARNO_FIN.CONTA_CORRENTE" VALUES (10, 1, 1, 1001, 'Movimento Itaú', 'S'),
    (11, 2, 1, 1001, 'Movimento BB', 'S'), (12, 2, 2, 5005, 'Aplicação', 'N');
INSERT INTO "VARNO_GER.GRUPO_EMPENHO" VALUES (1, 'Despesas'), (2, 'Receitas');
INSERT INTO "VARNO_GER.EMPENHO" VALUES (501, 'Material', 1, 1, 1), (502, 'Serviços', 1, 0, 1),
    (601, 'Vendas', 2, 1, 0), (602, 'Aluguéis', 2, 1, 1);
INSERT INTO "VARNO_GER.OBJETO_CUSTO" VALUES (0, 'Sem objeto', 1), (11, 'Obra Área Norte', 1),
    (12, 'Obra antiga', 0);
)sql";

// Each test gets a fresh db member, and SetUp loads the fixture into it.
class FormStatements : public ::testing::Test {
protected:
    void SetUp() override { db.exec(accountsFixture); }

    // The search dialog's wrapping of a caller's statement, with an optional WHERE line and order.
    static std::string wrapped(const std::string& caller, const std::string& where,
                               const std::string& order) {
        // Mirrors the search dialog: the caller's statement becomes a subquery, followed by the
        // WHERE and ORDER BY comment markers. The order column is double-quoted so it matches the
        // caller's alias exactly, accents and case included. For example, wrapped("X", "", "")
        // gives the subquery followed by both markers and nothing else.
        std::string sql = "SELECT * FROM (\n" + caller + "\n)\n/* Clausula WHERE */\n";
        if (!where.empty())
            sql += where + "\n";
        sql += "/* Clausula ORDER BY */\n";
        if (!order.empty())
            sql += "ORDER BY \"" + order + "\"";
        return sql;
    }

    TestDatabase db;
};

// The account list as the report window writes it: one line of fixed-width pieces.
const std::string bankAccountSearch =
    std::string("SELECT CC.ROWID,") + std::string(53, ' ') + "CC.NUMERO_CONTA \"Número Conta\"," +
    std::string(31, ' ') + "CC.NOME \"Nome Conta\"," + std::string(41, ' ') +
    "A.CODIGO_BANCO \"Código Banco\"" + std::string(28, ' ') + "FROM VARNO_FIN.CONTA_CORRENTE CC," +
    std::string(34, ' ') + "VARNO_FIN.AGENCIA A" + std::string(37, ' ') +
    "WHERE CC.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA" + std::string(11, ' ');

TEST_F(FormStatements, BankAccountSearchWithItsAppendedConditions) {
    // Column names are the aliases as written, accents and spaces kept, after ROWID.
    Result all = db.query(wrapped(bankAccountSearch, "", ""));
    EXPECT_EQ(all.columnNames(),
              (std::vector<std::string>{"ROWID", "Número Conta", "Nome Conta", "Código Banco"}));
    EXPECT_EQ(all.rows.size(), 3u);

    // The extra conditions follow the base statement's trailing spaces directly, on the same line,
    // with no newline between them.
    const std::string narrowed = bankAccountSearch + "    AND CC.NUMERO_CONTA = 1001" +
                                 "    AND CC.CODIGO_EMPRESA = 1" + "   AND CC.ATIVA = 'S' ";
    // Upper must fold the accented capital as well, or the filter on the upper-case pattern would
    // miss the row.
    Result search = db.query(wrapped(narrowed, "WHERE Upper(\"Nome Conta\") LIKE '%ITAÚ%' ", "Nome Conta"));
    ASSERT_EQ(search.rows.size(), 1u);
    EXPECT_EQ(search.rows[0][2], "Movimento Itaú");

    // "Contendo" on a number column compares its text; "=" on a number converts the literal.
    EXPECT_EQ(db.query(wrapped(bankAccountSearch, "WHERE \"Número Conta\" LIKE '%00%' ", "Número Conta"))
                  .rows.size(),
              3u);
    EXPECT_EQ(db.query(wrapped(bankAccountSearch, "WHERE \"Código Banco\" = '341' ", "")).rows.size(), 1u);
    EXPECT_EQ(db.query(wrapped(bankAccountSearch, "WHERE \"Código Banco\" >= '2' ", "")).rows.size(), 1u);
}

TEST_F(FormStatements, TitleClickOrdersByTheQuotedColumn) {
    const std::string groups = "SELECT descricao \"Descrição\",        codigo_grupo_empenho \"Código\"   "
                               "FROM VARNO_GER.grupo_empenho ";
    // Descriptions and codes rise together here, so ordering by either column gives the same
    // sequence.
    EXPECT_EQ(db.query(wrapped(groups, "", "Descrição")).rows, (Rows{{"Despesas", "1"}, {"Receitas", "2"}}));
    EXPECT_EQ(db.query(wrapped(groups, "", "Código")).rows, (Rows{{"Despesas", "1"}, {"Receitas", "2"}}));
    EXPECT_EQ(db.query(wrapped(groups, "WHERE Lower(\"Descrição\") LIKE 'rec%' ", "Código")).rows,
              (Rows{{"Receitas", "2"}}));
}

// The flag is appended after the ORDER BY marker with no ORDER BY of its own, so AND ATIVO = 1
// continues the WHERE line and drops the inactive cost object that also matches OBRA.
TEST_F(FormStatements, MultipleSelectionSearchAddsTheActiveFlagAfterTheOrderMarker) {
    const std::string caller =
        "SELECT descricao \"Descrição\",        codigo_objeto_custo \"Código\", ativo   "
        "FROM VARNO_GER.objeto_custo ";
    const std::string sql =
        "SELECT T.*  FROM (\n" + caller +
        "\n) T \n/* Clausula WHERE */\n"
        "WHERE Upper(\"Descrição\") LIKE '%OBRA%' \n/* Clausula ORDER BY */\n AND ATIVO = 1 ";
    EXPECT_EQ(db.query(sql).rows, (Rows{{"Obra Área Norte", "11", "1"}}));
}

TEST_F(FormStatements, AccountingAccountCheckAndSearch) {
    Result check = db.query(
        "Select ativo, tipo_empenho_financeiro, codigo_grupo_empenho, descricao from varno_ger.empenho "
        " Where codigo_empenho = :codigo_empenho ",
        {{"codigo_empenho", 502.0}});
    EXPECT_EQ(check.rows, (Rows{{"0", "1", "1", "Serviços"}}));
    const std::string search =
        std::string("SELECT descricao \"Descrição\",        codigo_empenho \"Código\"   FROM "
                    "VARNO_GER.empenho  WHERE ativo = 1    And tipo_empenho_financeiro = 1 ") +
        " and codigo_grupo_empenho = 2";
    EXPECT_EQ(db.query(wrapped(search, "", "Descrição")).rows, (Rows{{"Aluguéis", "602"}}));
}

TEST_F(FormStatements, BankAccountCheckWithItsConditions) {
    const std::string base = "SELECT CC.SEQUENCIAL_CONTA_CORRENTE, CC.NUMERO_CONTA, CC.NOME\n"
                             "FROM VARNO_FIN.CONTA_CORRENTE CC\n"
                             "WHERE (:CONTAS_ATIVAS = 'N' OR CC.ATIVA = 'S')\n";
    // The binds are given in lower case while the statement names them in upper case, so names
    // match without regard to case, and the one codigo_empresa bind fills both uses. With 0,
    // DECODE compares the column with itself, so every company passes and both active accounts
    // numbered 1001 are found.
    Result byNumber = db.query(
        base + "AND CC.NUMERO_CONTA = :NUMERO_CONTA\n"
               "AND CC.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, CC.CODIGO_EMPRESA, :CODIGO_EMPRESA)",
        {{"contas_ativas", std::string("S")}, {"numero_conta", 1001.0}, {"codigo_empresa", 0.0}});
    EXPECT_EQ(byNumber.rows.size(), 2u);
    // With CONTAS_ATIVAS 'S', the OR requires ATIVA = 'S', so the inactive account 12 is excluded
    // even when asked for by key.
    Result byKey = db.query(base + "AND CC.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
                            {{"contas_ativas", std::string("S")}, {"sequencial_conta_corrente", 12.0}});
    EXPECT_TRUE(byKey.rows.empty()) << "inactive account with only active ones asked for";
}

TEST_F(FormStatements, CostObjectCheckAndSearch) {
    const char* check =
        "SELECT *\nFROM (SELECT O.CODIGO_OBJETO_CUSTO,\nO.DESCRICAO\nFROM VARNO_GER.OBJETO_CUSTO O\n"
        "WHERE O.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO\nAND O.ATIVO               = 1 )\n"
        "ORDER BY DESCRICAO";
    EXPECT_EQ(db.query(check, {{"codigo_objeto_custo", 11.0}}).rows, (Rows{{"11", "Obra Área Norte"}}));
    // Cost object 12 exists but is inactive, so the ATIVO = 1 condition leaves nothing.
    EXPECT_TRUE(db.query(check, {{"codigo_objeto_custo", 12.0}}).rows.empty());
    const std::string search = "SELECT descricao \"Descrição\",        codigo_objeto_custo \"Código\"   FROM "
                               "VARNO_GER.objeto_custo  Where ativo = 1 ";
    EXPECT_EQ(db.query(wrapped(search, "WHERE Upper(\"Descrição\") LIKE 'OBRA%' ", "Descrição")).rows,
              (Rows{{"Obra Área Norte", "11"}}));
}

TEST_F(FormStatements, InconsistencyReport) {
    // The rows are inserted in the opposite order of their DATA day numbers.
    db.exec(
        R"(INSERT INTO "VARNO_FIS.INCONSISTENCIA_CONTABILIZACAO" VALUES
               (1, 45628, 7, 'PAGAMENTO', 'NF-1', 'conta ausente'),
               (1, 45627, 8, 'RECEBIMENTO', 'DUP-2', 'CTB_ONLINE: histórico sem conta'))");
    Result result =
        db.query("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
                 "  from varno_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie");
    // i.* expands to the table's columns in their order, followed by the substr alias.
    EXPECT_EQ(result.columnNames(), (std::vector<std::string>{"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE",
                                                              "DOCUMENTO", "DESCRICAO_ERRO", "DESCRICAO"}));
    EXPECT_EQ(result.columns[1].type, Type::Date);
    // Ordered by data, the row inserted second (the earlier day) comes first.
    EXPECT_EQ(result.rows[0][2], "8");
}

struct BadStatement {
    const char* sql;
    const char* message;
};

void PrintTo(const BadStatement& b, std::ostream* os) {
    *os << b.sql;
}

class BadStatements : public ::testing::TestWithParam<BadStatement> {
protected:
    TestDatabase db;
};

// Only the translator runs, so nothing is executed. Each statement must throw oracle::Error with
// exactly the given text.
TEST_P(BadStatements, FailWithTheServerErrorNamingWhatWasMet) {
    try {
        db.translator.translate(GetParam().sql);
        FAIL() << GetParam().sql << " was accepted";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// Messages carry the server code and wording, plus what was met and where, counted from 1. In
// "select (1 x", x sits at position 11; names are reported in upper case, and the outer join
// operator is checked for placement as well as syntax.
INSTANTIATE_TEST_SUITE_P(
    Translator, BadStatements,
    ::testing::Values(
        BadStatement{"", "ORA-00900: invalid SQL statement (the statement is empty)"},
        BadStatement{"EXPLAIN x", "ORA-00900: invalid SQL statement (found \"EXPLAIN\" at position 1)"},
        BadStatement{"select * from varno_fin.nada",
                     "ORA-00942: table or view does not exist: VARNO_FIN.NADA"},
        BadStatement{"select nome, xyz from varno_fin.conta_corrente",
                     "ORA-00904: \"XYZ\": invalid identifier"},
        BadStatement{"select cc.nome from varno_fin.conta_corrente c",
                     "ORA-00904: \"CC.NOME\": invalid identifier"},
        BadStatement{"select 1 x from dual where", "ORA-00936: missing expression (found end of statement)"},
        BadStatement{"select (1 x from dual",
                     "ORA-00907: missing right parenthesis (found \"X\" at position 11)"},
        BadStatement{"select 1 x from dual dual2 extra",
                     "ORA-00933: SQL command not properly ended (found \"EXTRA\" at position 28)"},
        BadStatement{"select 'abc from dual", "ORA-01756: quoted string not properly terminated"},
        BadStatement{"select nome from varno_fin.conta_corrente a, varno_fin.agencia b where a.nome = b.nome",
                     "ORA-00918: column ambiguously defined: NOME"},
        BadStatement{
            "select 1 x from varno_fin.conta_corrente a, varno_fin.agencia b "
            "where a.sequencial_agencia(+) = b.sequencial_agencia and b.codigo_banco(+) = a.codigo_empresa",
            "ORA-01416: two tables cannot be outer-joined to each other"},
        BadStatement{"select 1 x from varno_fin.conta_corrente a, varno_fin.agencia b "
                     "where a.sequencial_agencia = b.sequencial_agencia(+) or a.ativa = 'S'",
                     "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
        BadStatement{"select a.nome(+) x from varno_fin.conta_corrente a",
                     "ORA-30563: outer join operator (+) is not allowed here"},
        BadStatement{"select foo(1) x from dual", "ORA-00904: \"FOO\": invalid identifier"},
        BadStatement{"select nvl(1) x from dual", "ORA-00909: invalid number of arguments for NVL"},
        BadStatement{"select 1 x from dual union all select 1, 2 from dual",
                     "ORA-01789: query block has incorrect number of result columns"},
        BadStatement{"insert into varno.clausula_in (chave, numero) values (1)",
                     "ORA-00947: not enough values"},
        BadStatement{
            "BEGIN VARNO.SET_NLS_PARAMETERS END;",
            "ORA-06550: PLS-00103: Encountered the symbol \"END\" at position 32 when expecting \";\""},
        BadStatement{"select 1 x from dual where a @ b", "ORA-00911: invalid character '@' at position 30"}));

} // namespace
} // namespace oracle::sql::testing
