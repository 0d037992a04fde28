// What the translator hands the server besides the SQLite text: parameters, result columns,
// the cache, and the catalogue's name resolution.

#include "test_database.h"

#include "platform/oracle/error.h"

#include <gtest/gtest.h>

namespace oracle::sql::testing {
namespace {

// Names are lower-cased and listed once, in order of first appearance, so one binding fills both
// uses of DATA_INICIAL.
TEST(Translator, OneParameterPerNameWhateverTheLetterCase) {
    TestDatabase db;
    const auto query = std::get<Query>(*db.translator.translate(
        "select :DATA_INICIAL a, :data_inicial b, :Conta c, :1 d from dual where :conta = 0"));
    EXPECT_EQ(query.parameters, (std::vector<std::string>{"data_inicial", "conta", "1"}));
    EXPECT_EQ(db.query("select :DATA_INICIAL a, :data_inicial b from dual", {{"data_inicial", 4.5}}).rows,
              (std::vector<std::vector<std::string>>{{"4.5", "4.5"}}));
}

// Quote marks and comment marks inside a string stay text, and "( + )" with spaces is still an
// outer join. Account 11 has no agency 9, so its bank is "<null>". The quoted alias keeps its case
// with "" turned into ", while the unquoted alias is upper-cased.
TEST(Translator, CommentsQuotesAndSpacedOuterJoinMarks) {
    TestDatabase db;
    db.exec(R"(INSERT INTO "VARNO_FIN.AGENCIA" VALUES (1, 341, '1', 'Centro');
               INSERT INTO "VARNO_FIN.CONTA_CORRENTE" VALUES (10, 1, 1, 1001, 'it''s -- /* not */', 'S'),
                                                             (11, 9, 1, 1002, 'sem agência', 'S'))");
    Result result = db.query("select /* the name */ cc.nome \"Nome \"\"da\"\" conta\", -- trailing comment\n"
                             "       a.codigo_banco banco\n"
                             "  from varno_fin.conta_corrente cc, varno_fin.agencia a\n"
                             " where a.sequencial_agencia ( + ) = cc.sequencial_agencia\n"
                             "   and cc.nome <> 'x''y' order by cc.numero_conta");
    EXPECT_EQ(result.columnNames(), (std::vector<std::string>{"Nome \"da\" conta", "BANCO"}));
    EXPECT_EQ(result.rows, (std::vector<std::vector<std::string>>{{"it's -- /* not */", "341"},
                                                                  {"sem agência", "<null>"}}));
}

// An unnamed column is named by its text, upper-cased and with spaces removed, for example
// "nvl(null, 1) + 2" becomes "NVL(NULL,1)+2".
TEST(Translator, UnnamedExpressionsAreNamedByTheirText) {
    TestDatabase db;
    Result result = db.query("select count(*), nvl(null, 1) + 2, (0) from dual");
    EXPECT_EQ(result.columnNames(), (std::vector<std::string>{"COUNT(*)", "NVL(NULL,1)+2", "(0)"}));
}

// The first query unions 10, 20 and 5 with the maximum 30, sorted descending. In the second,
// EXISTS keeps rows over 15, giving (1,20) and (2,30). NOT IN removes 30, and key 1 counts its 2
// rows.
TEST(Translator, ParenthesisedSelectsInCompoundsAndSubSelects) {
    TestDatabase db;
    db.exec(R"(INSERT INTO "VARNO.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (1, 10), (1, 20), (2, 30))");
    Result result =
        db.query("(select numero from varno.clausula_in where chave = 1 union all select 5 from dual)\n"
                 "union all (select max(numero) from varno.clausula_in) order by 1 desc");
    EXPECT_EQ(result.rows, (std::vector<std::vector<std::string>>{{"30"}, {"20"}, {"10"}, {"5"}}));
    Result correlated =
        db.query("select c.chave, (select count(*) from varno.clausula_in d where d.chave = c.chave) n "
                 "from varno.clausula_in c where exists (select 1 from dual where c.numero > 15) "
                 "and c.numero not in (select numero from varno.clausula_in where chave = 2) "
                 "group by c.chave having count(*) > 0 order by n");
    EXPECT_EQ(correlated.rows, (std::vector<std::vector<std::string>>{{"1", "2"}}));
}

// A chain of 300 additions still translates and gives 301. 100000 nested parentheses or chained
// conditions must be refused with error 900 rather than overflow the stack.
TEST(Translator, RefusesTreesTooDeepForTheStackInsteadOfCrashing) {
    TestDatabase db;
    std::string chain = "1";
    for (int i = 0; i < 300; ++i)
        chain += " + 1";
    EXPECT_EQ(db.query("select " + chain + " x from dual").rows[0][0], "301");

    for (const std::string& deep :
         {"select " + std::string(100000, '(') + "1 x from dual", "select 1 x from dual where " + [] {
              std::string conditions = "1 = 1";
              for (int i = 0; i < 100000; ++i)
                  conditions += " and 1 = 1";
              return conditions;
          }()}) {
        try {
            db.translator.translate(deep);
            FAIL() << "accepted";
        } catch (const Error& error) {
            EXPECT_EQ(error.code(), 900) << error.what();
        }
    }
}

// "12,5" is read as 12.5 because the session's decimal separator is a comma, and '05/01/2025'
// follows DD/MM/YYYY. The insert-select adds key 11 with 25 and key 12 with 40, and the delete
// removes the 40.
TEST(Translator, UpdateDeleteAndInsertSelectWithConversions) {
    TestDatabase db;
    db.exec(R"(INSERT INTO "VARNO.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (1, 10), (2, 20))");
    db.execute("update varno.clausula_in c set c.numero = :valor, data = '05/01/2025' where c.chave = :chave",
               {{"valor", std::string("12,5")}, {"chave", 1LL}});
    db.execute(
        "insert into varno.clausula_in (chave, numero) select chave + 10, numero * 2 from varno.clausula_in");
    db.execute("delete from varno.clausula_in x where x.numero > 30");
    EXPECT_EQ(
        db.query("select chave, numero, to_char(data, 'DD/MM/YYYY') d from varno.clausula_in order by chave")
            .rows,
        (std::vector<std::vector<std::string>>{
            {"1", "12.5", "05/01/2025"}, {"2", "20", "<null>"}, {"11", "25", "<null>"}}));
    // A text that is not a number makes SQLite fail, and the failure comes out of run as
    // runtime_error.
    EXPECT_THROW(db.execute("update varno.clausula_in set numero = 'x'"), std::runtime_error);
}

// Equal results for the same text, and different ones for text that differs by one space, show the
// cache keys on the exact text. Two translations of one SET ROLE text differ, so those are never
// kept.
TEST(Translator, CachesByStatementTextButNotRolePasswords) {
    TestDatabase db;
    const auto first = db.translator.translate("select 1 x from dual");
    EXPECT_EQ(first, db.translator.translate("select 1 x from dual"));
    EXPECT_NE(first, db.translator.translate("select 1 x  from dual"));
    const auto role = db.translator.translate("SET ROLE VARNO_USER IDENTIFIED BY SECRET1");
    EXPECT_NE(role, db.translator.translate("SET ROLE VARNO_USER IDENTIFIED BY SECRET1"));
}

// The unqualified name resolves to a business table. The TEMP session table's NUMERO column wins
// over the new main table that lacks it.
TEST(Catalog, ResolvesUnqualifiedNamesSessionTablesFirstAndForgetsOnRequest) {
    TestDatabase db;
    EXPECT_EQ(db.query("select count(*) n from conta_corrente").rows[0][0], "0");
    db.exec(R"(CREATE TABLE "VARNO.CLAUSULA_IN" (OUTRA NUMBER))");
    EXPECT_EQ(db.query("select numero from varno.clausula_in").columns[0].type, Type::Number)
        << "the session's table shadows the shared one";

    EXPECT_THROW(db.translator.translate("select * from varno_fin.nova"), Error);
    db.exec(R"(CREATE TABLE "VARNO_FIN.NOVA" (QUANDO DATE, NOME VARCHAR2(10)))");
    // The catalog and the translator's cache are both cleared before the new table is looked up
    // again.
    db.catalog.invalidate();
    db.translator.clearCache();
    const auto columns = db.query("select * from varno_fin.nova").columns;
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].type, Type::Date);
    EXPECT_EQ(columns[1].type, Type::Text);
}

TEST(Catalog, TypesFollowTheDeclaredOracleTypes) {
    EXPECT_EQ(typeOfDeclaration("NUMBER(15,2)"), Type::Number);
    EXPECT_EQ(typeOfDeclaration("VARCHAR2(60)"), Type::Text);
    EXPECT_EQ(typeOfDeclaration("DATE"), Type::Date);
    EXPECT_EQ(typeOfDeclaration("BLOB"), Type::Blob);
    // An empty declaration gives Unknown.
    EXPECT_EQ(typeOfDeclaration(""), Type::Unknown);
}

} // namespace
} // namespace oracle::sql::testing
