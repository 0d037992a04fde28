// The statements of the session binding and the shared database routines, as the module sends them.

#include "test_database.h"

#include "platform/oracle/error.h"

#include <gtest/gtest.h>

namespace oracle::sql::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each test gets a fresh in-memory database, so rows inserted in one test never reach another.
class SessionStatements : public ::testing::Test {
protected:
    TestDatabase db;
};

// The lower-case '*bde*other' row must stay out of both the select and the delete, so the
// translated LIKE has to respect letter case. The rows come back in N_VALUE order, 1 then 2.
TEST_F(SessionStatements, HandOverRowsAreReadInOrderAndDeleted) {
    db.exec(
        R"(INSERT INTO "VARNO.VARNO_SESSION" VALUES ('*BDE*LANGUAGE', 2, '3'),
    ('*BDE*DEFAULT COMPANY', 1, '5'),
               ('*bde*other', 0, 'x'), ('OTHER', 3, 'y'))");
    Result rows = db.query("select * from varno.varno_session where name like '*BDE*%' order by n_value");
    // select * gives the session table's column names in upper case, as declared.
    EXPECT_EQ(rows.columnNames(), (std::vector<std::string>{"NAME", "N_VALUE", "VALUE"}));
    EXPECT_EQ(rows.rows, (Rows{{"*BDE*DEFAULT COMPANY", "1", "5"}, {"*BDE*LANGUAGE", "2", "3"}}));

    // Oracle's DELETE without FROM is accepted. Afterwards only the rows that do not match the
    // prefix remain.
    db.execute("delete varno.varno_session where name like '*BDE*%'");
    EXPECT_EQ(db.query("select name from varno.varno_session order by name").rows,
              (Rows{{"*bde*other"}, {"OTHER"}}));
}

// SET ROLE becomes a SetRole carrying the role and password. A password may start with a digit,
// and a trailing semicolon is dropped.
TEST_F(SessionStatements, RoleAndBlocksBecomeServerSteps) {
    const auto role =
        std::get<SetRole>(*db.translator.translate("SET ROLE VARNO_USER IDENTIFIED BY Abc123XYZ"));
    EXPECT_EQ(role.role, "VARNO_USER");
    EXPECT_EQ(role.password, "Abc123XYZ");

    const auto digitFirst =
        std::get<SetRole>(*db.translator.translate("SET ROLE VARNO_USER IDENTIFIED BY 3KX9Q7;"));
    EXPECT_EQ(digitFirst.password, "3KX9Q7");
    // A password holding '@', a space or an unclosed quote is refused with an Error.
    for (const char* bad :
         {"SET ROLE VARNO_USER IDENTIFIED BY se@cret", "SET ROLE VARNO_USER IDENTIFIED BY sec ret",
          "sEt role VARNO_USER identified by \"secret"}) {
        try {
            db.translator.translate(bad);
            FAIL() << "accepted";
        } catch (const Error& error) {
            // Each refused password ends in "ret", so finding no "ret" shows the message never
            // repeats the password.
            EXPECT_EQ(std::string(error.what()).find("ret"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("invalid SET ROLE statement"), std::string::npos);
        }
    }

    // A PL/SQL block becomes a Block whose steps run in order. A call without arguments has an
    // empty argumentsQuery.
    const auto nls = std::get<Block>(*db.translator.translate("BEGIN VARNO.SET_NLS_PARAMETERS; END;"));
    ASSERT_EQ(nls.steps.size(), 1u);
    const auto& nlsCall = std::get<ProcedureCall>(nls.steps[0]);
    EXPECT_EQ(nlsCall.qualifiedName, (std::vector<std::string>{"VARNO", "SET_NLS_PARAMETERS"}));
    EXPECT_TRUE(nlsCall.argumentsQuery.empty());

    const auto company =
        std::get<Block>(*db.translator.translate("BEGIN VARNO.PKG_VARNO.SET_EMPRESA(:empresa); END;"));
    const auto& call = std::get<ProcedureCall>(company.steps.at(0));
    EXPECT_EQ(call.qualifiedName, (std::vector<std::string>{"VARNO", "PKG_VARNO", "SET_EMPRESA"}));
    EXPECT_EQ(call.parameters, (std::vector<std::string>{"empresa"}));
    // The :empresa bind is listed once as "empresa", and the call's single argument is read by a
    // one-column select of ?1.
    EXPECT_EQ(call.argumentsQuery, "SELECT ?1");

    // Double spaces, no space before END and a lower-case procedure name still parse. The name is
    // upper-cased, and the DELETE step becomes a Dml with FROM added.
    const auto reset = std::get<Block>(
        *db.translator.translate("BEGIN  VARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                 "  DELETE VARNO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    ASSERT_EQ(reset.steps.size(), 2u);
    EXPECT_EQ(std::get<ProcedureCall>(reset.steps[0]).qualifiedName.back(), "ZERA_INCONSISTENCIA");
    EXPECT_NE(
        std::get<Dml>(reset.steps[1]).sqlite.find("DELETE FROM \"VARNO_FIS.INCONSISTENCIA_CONTABILIZACAO\""),
        std::string::npos);
}

// The bind 5.0 is a double, yet it matches the integer key 5.
TEST_F(SessionStatements, CompanyQueries) {
    db.exec(R"(INSERT INTO "VARNO_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO)
               VALUES (1, 'Alfa Comércio Ltda', x'89504E47'), (5, 'Beta Serviços S.A.', NULL))");
    Result name = db.query("select RAZAO_SOCIAL NOME from VARNO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
                           {{"empresa", 5.0}});
    EXPECT_EQ(name.columnNames(), std::vector<std::string>{"NOME"});
    EXPECT_EQ(name.rows, (Rows{{"Beta Serviços S.A."}}));

    // GET_EMPRESA maps to varno_get_empresa, which returns currentCompany, 1 at this point, so
    // company 1's logo row is found.
    Result logo = db.query(
        "SELECT LOGOTIPO FROM VARNO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = VARNO.PKG_VARNO.GET_EMPRESA");
    EXPECT_EQ(logo.rows.size(), 1u);
    // The column type comes from the translation, not from the value read.
    EXPECT_EQ(logo.columns.at(0).type, Type::Blob);

    // The stub reads currentCompany at each call, so the change applies to the next query.
    db.currentCompany = 5;
    Result current = db.query("select VARNO.PKG_VARNO.Get_Empresa EMPRESA from dual");
    EXPECT_EQ(current.columnNames(), std::vector<std::string>{"EMPRESA"});
    // The column is Number because the catalog registers the function with that result type.
    EXPECT_EQ(current.columns[0].type, Type::Number);
    EXPECT_EQ(current.rows, (Rows{{"5"}}));
}

// user comes from FixedSession. SYSDATE reads nowValue through clock, printed with %.15g. Quoted
// aliases keep their case.
TEST_F(SessionStatements, UserAndServerTimeKeepTheirQuotedNames) {
    Result user = db.query("select user \"USER\" from dual");
    EXPECT_EQ(user.columnNames(), std::vector<std::string>{"USER"});
    EXPECT_EQ(user.rows, (Rows{{"VARNO_DEMO"}}));

    Result now = db.query("SELECT SYSDATE \"Data\" FROM DUAL");
    EXPECT_EQ(now.columnNames(), std::vector<std::string>{"Data"});
    EXPECT_EQ(now.columns[0].type, Type::Date);
    EXPECT_EQ(now.rows, (Rows{{"46371.5"}}));
}

// The rowid is read back as text and bound as text. The key column also matches the text "10"
// against the number 10.
TEST_F(SessionStatements, ValueLookUpByRowidBoundAsText) {
    db.exec(R"(INSERT INTO "VARNO_FIN.CONTA_CORRENTE" VALUES (10, 1, 1, 4711, 'Conta Movimento', 'S'),
                                                             (11, 1, 1, 4712, 'Conta Aplicação', 'N'))");
    const std::string rowid =
        db.query("SELECT CC.ROWID FROM VARNO_FIN.CONTA_CORRENTE CC WHERE NUMERO_CONTA = 4712").rows[0][0];
    Result found =
        db.query("SELECT NUMERO_CONTA FROM VARNO_FIN.CONTA_CORRENTE WHERE ROWID = :1\nAND (ATIVA = 'N')",
                 {{"1", rowid}});
    EXPECT_EQ(found.rows, (Rows{{"4712"}}));
    Result byKey = db.query("SELECT NOME FROM VARNO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :1",
                            {{"1", std::string("10")}});
    EXPECT_EQ(byKey.rows, (Rows{{"Conta Movimento"}}));
}

// Each insert fills a different column. Lower-case binding names match :CHAVE and :Chave. The
// delete removes both rows with key 1, and the DATA column shows its day count.
TEST_F(SessionStatements, KeyListInsertAndDelete) {
    const char* insert = "INSERT INTO VARNO.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )";
    db.execute(insert, {{"chave", 1LL}, {"dados", 7.0}});
    db.execute(insert, {{"chave", 1LL}, {"dados", 9.0}});
    db.execute(insert, {{"chave", 2LL}, {"dados", 3.0}});
    db.execute("INSERT INTO VARNO.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )",
               {{"chave", 3LL}, {"dados", day(2024, 3, 1)}});
    db.execute("INSERT INTO VARNO.CLAUSULA_IN ( CHAVE , \nCARACTER ) \nVALUES ( :CHAVE , :DADOS )",
               {{"chave", 4LL}, {"dados", std::string("abc")}});
    db.execute("DELETE VARNO.CLAUSULA_IN WHERE CHAVE = :Chave", {{"chave", 1LL}});
    EXPECT_EQ(db.query("select chave, numero, data, caracter from varno.clausula_in order by chave").rows,
              (Rows{{"2", "3", "<null>", "<null>"},
                    {"3", "<null>", "45352", "<null>"},
                    {"4", "<null>", "<null>", "abc"}}));
}

// The positional bind :1 is looked up under the name "1". The stub function puts its prefix before
// the text.
TEST_F(SessionStatements, ErrorTextFunctionWithParameterNamedByNumber) {
    Result message = db.query("select varno.pkg_erro.mensagem_erro(:1) mensagem from dual",
                              {{"1", std::string("ORA-00942: table or view does not exist")}});
    EXPECT_EQ(message.columnNames(), std::vector<std::string>{"MENSAGEM"});
    EXPECT_EQ(message.rows, (Rows{{"Mensagem: ORA-00942: table or view does not exist"}}));
}

} // namespace
} // namespace oracle::sql::testing
