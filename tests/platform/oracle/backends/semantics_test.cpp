// Oracle's meaning of the module's SQL, the same on the embedded file and on a PostgreSQL server:
// every case runs once per back end.

#include "backend_session.h"
#include "server_demo.h"

#include "platform/oracle/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>
#include <utility>

namespace varno::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A base mixed into each parameterised fixture: open skips the case when the back end is
// unavailable, and session then stays null.
class OnEachBackEnd {
protected:
    void open(BackEnd backEnd) {
        if (const std::string reason = unavailableBecause(backEnd); !reason.empty())
            GTEST_SKIP() << reason;
        session = openSession(backEnd);
    }
    std::unique_ptr<oracle::ServerSession> session;
};

// For failure cases, expected holds the whole error message instead of a value.
struct Case {
    const char* expression;
    const char* expected; // "<null>" for NULL
};

// Lets gtest print the expression in test output instead of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.expression;
}

// The parameter pairs a back end with a case; Combine yields every case on each back end.
class Expressions : public OnEachBackEnd, public ::testing::TestWithParam<std::tuple<BackEnd, Case>> {
protected:
    void SetUp() override { open(std::get<0>(GetParam())); }
};

// The expression runs as "select <expression> x from dual" and must give one row of one rendered
// value, e.g. "7 / 2" gives {{"3.5"}}.
TEST_P(Expressions, EvaluateAsOracleDoes) {
    const Case& c = std::get<1>(GetParam());
    EXPECT_EQ(rowsOf(*session, std::string("select ") + c.expression + " x from dual"), (Rows{{c.expected}}))
        << c.expression;
}

const Case textCases[] = {
    {"'x' || NULL", "x"},
    {"NULL || ''", "<null>"},
    {"NVL('', 'a')", "a"},
    {"NVL2(NULL, 'a', 'b')", "b"},
    {"DECODE(NULL, NULL, 1, 0)", "1"},
    {"DECODE(2, 1, 'um', 2, 'dois', 'outro')", "dois"},
    {"DECODE(3, 1, 'um')", "<null>"},
    {"UPPER('ação')", "AÇÃO"},
    {"LOWER('ÁRVORE Ç')", "árvore ç"},
    {"TRANSLATE('a' || CHR(10) || 'b' || CHR(13) || 'c', CHR(10) || CHR(13), ' ')", "a bc"},
    {"SUBSTR('cabeça', 0, 3)", "cab"},
    {"SUBSTR('cabeça', -2)", "ça"},
    {"SUBSTR('abc', 5)", "<null>"},
    {"SUBSTR('abcdef', -3, 2)", "de"},
    {"SUBSTR('abc', -5, 2)", "<null>"},
    {"SUBSTR('abcdef', 2.7, 2.9)", "bc"},
    {"SUBSTR('abc', 2, 0.5)", "<null>"},
    {"INSTR('banana', 'an', 1, 2)", "4"},
    {"INSTR('banana', 'an', -1)", "4"},
    {"LENGTH('')", "<null>"},
    {"LPAD('7', 3, '0')", "007"},
    {"RTRIM('abc  ')", "abc"},
    {"REPLACE('a-b-c', '-')", "abc"},
    {"'n' || 5.5", "n5,5"},
    {"CASE 2 WHEN 1 THEN 'um' WHEN 2 THEN 'dois' END", "dois"},
};
INSTANTIATE_TEST_SUITE_P(Text, Expressions,
                         ::testing::Combine(::testing::Values(BackEnd::Embedded, BackEnd::Postgres),
                                            ::testing::ValuesIn(textCases)));

// to_char with '09' keeps a sign position, a space for positives, so 5 gives " 05" and -5 gives
// "-05". ROUND rounds halves away from zero: -2.5 gives -3, and 469.25 / 2580.84 * 1290.42 is
// 234.625, giving 234.63. TO_NUMBER('1,5') reads the session's ',' decimal: 1.5 * 2 = 3.
const Case numberCases[] = {
    {"'(' || to_char(5,'09') || ') '", "( 05) "},
    {"to_char(-5,'09')", "-05"},
    {"to_char(1234.5,'9G999D99')", " 1.234,50"},
    {"to_char(7,'FM999')", "7"},
    {"to_char(0.25)", ",25"},
    {"7 / 2", "3.5"},
    {"ROUND(2.675, 2)", "2.68"},
    {"ROUND(-2.5)", "-3"},
    {"ROUND(469.25 / 2580.84 * 1290.42, 2)", "234.63"},
    {"ROUND(0, 2)", "0"},
    {"ROUND(123456789012.345, 2)", "123456789012.35"},
    {"ROUND(3825155284.043, 2)", "3825155284.04"},
    {"TRUNC(123456789012.349, 2)", "123456789012.34"},
    {"TRUNC(1.239, 2)", "1.23"},
    {"MOD(-7, 3)", "-1"},
    {"MOD(7, 0)", "7"},
    {"GREATEST(1, 5, 3)", "5"},
    {"GREATEST(1, NULL)", "<null>"},
    {"TO_NUMBER('1,5') * 2", "3"},
    {"'3' + 1", "4"},
};
INSTANTIATE_TEST_SUITE_P(Numbers, Expressions,
                         ::testing::Combine(::testing::Values(BackEnd::Embedded, BackEnd::Postgres),
                                            ::testing::ValuesIn(numberCases)));

// A date renders as its day count (45627). 0.99999 of a day is 86399.136 seconds, shown as
// 23:59:59. ADD_MONTHS from 31 January clamps to 29 February in 2024. Month names and implicit
// date text follow the session's language and DD/MM/YYYY format.
const Case dateCases[] = {
    {"TO_CHAR(TO_DATE('31/12/2024 18:30:05', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')",
     "31/12/2024 18:30:05"},
    {"TO_DATE('01/12/2024', 'DD/MM/YYYY')", "45627"},
    {"TO_DATE('01/12/2024', 'DD/MM/YYYY') + 0.5 - TO_DATE('01/12/2024', 'DD/MM/YYYY')", "0.5"},
    {"TO_CHAR(TO_DATE('01/12/2024', 'DD/MM/YYYY') + 0.99999, 'DD/MM/YYYY HH24:MI:SS')",
     "01/12/2024 23:59:59"},
    {"TO_CHAR(TRUNC(TO_DATE('15/08/2024 10:00', 'DD/MM/YYYY HH24:MI'), 'MM'), 'DD/MM/YYYY HH24:MI')",
     "01/08/2024 00:00"},
    {"TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "29/02/2024"},
    {"TO_CHAR(LAST_DAY(TO_DATE('10/02/2023', 'DD/MM/YYYY')), 'DD MON YYYY')", "28 FEV 2023"},
    {"'Em ' || TO_DATE('05/01/2025', 'DD/MM/YYYY')", "Em 05/01/2025"},
    {"SYSDATE - SYSDATE", "0"},
};
INSTANTIATE_TEST_SUITE_P(Dates, Expressions,
                         ::testing::Combine(::testing::Values(BackEnd::Embedded, BackEnd::Postgres),
                                            ::testing::ValuesIn(dateCases)));

class Failures : public OnEachBackEnd, public ::testing::TestWithParam<std::tuple<BackEnd, Case>> {
protected:
    void SetUp() override { open(std::get<0>(GetParam())); }
};

// The closing plain query checks that the failure left the session usable; on PostgreSQL an error
// inside an open transaction would make later statements fail until a rollback.
TEST_P(Failures, ReportTheServerErrorAndLeaveTheSessionUsable) {
    const Case& c = std::get<1>(GetParam());
    try {
        rowsOf(*session, std::string("select ") + c.expression + " x from dual");
        FAIL() << c.expression << " did not fail";
    } catch (const oracle::Error& error) {
        EXPECT_EQ(std::string(error.what()), c.expected);
    }
    EXPECT_EQ(rowsOf(*session, "select 1 x from dual"), (Rows{{"1"}}));
}

// Messages are compared whole, Oracle code and text, on both back ends.
const Case failureCases[] = {
    {"TO_NUMBER('1.5')", "ORA-01722: invalid number"},
    {"'abc' + 1", "ORA-01722: invalid number"},
    {"TO_DATE('32/01/2024', 'DD/MM/YYYY')",
     "ORA-01847: day of month must be between 1 and last day of month"},
    {"TO_DATE('01/13/2024', 'DD/MM/YYYY')", "ORA-01843: not a valid month"},
    {"1 / 0", "ORA-01476: divisor is equal to zero"},
    {"TO_CHAR(5, 'X9')", "ORA-01481: invalid number format model"},
    {"nada", "ORA-00904: \"NADA\": invalid identifier"},
};
INSTANTIATE_TEST_SUITE_P(Conversions, Failures,
                         ::testing::Combine(::testing::Values(BackEnd::Embedded, BackEnd::Postgres),
                                            ::testing::ValuesIn(failureCases)));

// Keys 1 and 2 are cleared first so rows left by an earlier case on the same session's database do
// not count; after a skip there is no session to clear.
class Statements : public OnEachBackEnd, public ::testing::TestWithParam<BackEnd> {
protected:
    void SetUp() override {
        open(GetParam());
        if (session)
            session->execute("DELETE VARNO.CLAUSULA_IN WHERE CHAVE IN (1, 2)", {});
    }
    // The key is bound as an integer and the value keeps its own type, so cases can bind text into
    // number and date columns.
    void insertKey(oracle::ServerSession& into, int key, oracle::Value value, const char* column = "NUMERO") {
        into.execute(std::string("INSERT INTO VARNO.CLAUSULA_IN (CHAVE, ") + column +
                         ") VALUES (:chave, :dados)",
                     {{"chave", std::int64_t(key)}, {"DADOS", std::move(value)}});
    }
};

// Text "1,5" becomes 1.5 through the session's decimal ',' and "02/12/2024" becomes day 45628;
// ordering by numero nulls last, then data, fixes the row order.
TEST_P(Statements, BoundTextMeetsNumbersAndDatesInTheSessionFormats) {
    insertKey(*session, 1, std::string("1,5"));
    insertKey(*session, 1, std::string("02/12/2024"), "DATA");
    insertKey(*session, 1, std::string(""), "CARACTER");
    EXPECT_EQ(
        rowsOf(*session, "select numero, data, caracter from varno.clausula_in where chave = 1 "
                         "order by numero nulls last, data"),
        (Rows{{"1.5", "<null>", "<null>"}, {"<null>", "45628", "<null>"}, {"<null>", "<null>", "<null>"}}))
        << "an empty text is stored as NULL";
    // Only the row dated 02/12/2024 is before 03/12/2024; the null dates never compare true, so
    // the count is 1.
    EXPECT_EQ(rowsOf(*session, "select count(*) n from varno.clausula_in where data < :d",
                     {{"d", std::string("03/12/2024")}}),
              (Rows{{"1"}}));
}

// With the (+) outer join, 20 has no partner under key 2, b.numero is null, and DECODE matches
// null to null, giving 'sem par'. LIKE is case-sensitive, so 'Abc' does not match 'a%'.
TEST_P(Statements, OuterJoinsLikeAndDecodeKeepTheirOracleMeaning) {
    insertKey(*session, 1, std::int64_t(10));
    insertKey(*session, 1, std::int64_t(20));
    insertKey(*session, 2, std::int64_t(10));
    EXPECT_EQ(rowsOf(*session, "select a.numero, decode(b.numero, null, 'sem par', 'com par') par "
                               "from varno.clausula_in a, varno.clausula_in b "
                               "where a.chave = 1 and b.chave(+) = 2 and b.numero(+) = a.numero "
                               "order by a.numero"),
              (Rows{{"10", "com par"}, {"20", "sem par"}}));
    EXPECT_EQ(rowsOf(*session, "select count(*) n from dual where 'Abc' like 'a%'"), (Rows{{"0"}}));
    EXPECT_EQ(rowsOf(*session, "select count(*) n from dual where 'a_c' like 'a\\_c'"), (Rows{{"0"}}))
        << "a backslash is no escape character";
}

// Each session sees only its own row under key 1 and its own company, although both use the same
// key.
TEST_P(Statements, SessionsKeepTheirTemporaryRowsAndCompanyApart) {
    auto other = openSession(GetParam());
    insertKey(*session, 1, std::int64_t(7));
    insertKey(*other, 1, std::int64_t(8));
    other->execute("BEGIN VARNO.PKG_VARNO.SET_EMPRESA(2); END;", {});
    EXPECT_EQ(rowsOf(*session,
                     "select numero, varno.pkg_varno.get_empresa e from varno.clausula_in where chave = 1"),
              (Rows{{"7", "1"}}));
    EXPECT_EQ(
        rowsOf(*other, "select numero, varno.pkg_varno.get_empresa e from varno.clausula_in where chave = 1"),
        (Rows{{"8", "2"}}));
}

// The insert inside the block is undone when the later call in the same block fails, so the count
// stays 0.
TEST_P(Statements, AFailingBlockChangesNothing) {
    EXPECT_THROW(session->execute("BEGIN INSERT INTO VARNO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 5); "
                                  "VARNO.PKG_NADA.FAZ; END;",
                                  {}),
                 oracle::Error);
    EXPECT_EQ(rowsOf(*session, "select count(*) n from varno.clausula_in where chave = 1"), (Rows{{"0"}}));
}

// An insert on the same session while the cursor is open must not end or disturb it: the cursor
// still gives 1, then 2, then stops.
TEST_P(Statements, AnOpenQueryLetsOtherStatementsRun) {
    insertKey(*session, 1, std::int64_t(1));
    insertKey(*session, 1, std::int64_t(2));
    auto cursor = session->open("select numero from varno.clausula_in where chave = 1 order by numero", {});
    ASSERT_TRUE(cursor->fetch());
    insertKey(*session, 2, std::int64_t(3));
    ASSERT_TRUE(cursor->fetch());
    EXPECT_EQ(rendered(cursor->value(0)), "2");
    EXPECT_FALSE(cursor->fetch());
}

// A wrong role password must throw; the right one, which differs per back end, enables the role.
TEST_P(Statements, TheRoleIsEnabledOnlyWithItsPassword) {
    EXPECT_THROW(session->execute("SET ROLE VARNO_USER IDENTIFIED BY ERRADA", {}), oracle::Error);
    session->execute("SET ROLE VARNO_USER IDENTIFIED BY " + rolePassword(GetParam()), {});
    EXPECT_EQ(session->enabledRole(), "VARNO_USER");
}

INSTANTIATE_TEST_SUITE_P(BackEnds, Statements, ::testing::Values(BackEnd::Embedded, BackEnd::Postgres));

// What the error window shows for a message: the stored plain text of a server code, an
// application's own message unchanged, the general text for codes nobody described.
class ErrorTexts : public OnEachBackEnd, public ::testing::TestWithParam<BackEnd> {
protected:
    void SetUp() override { open(GetParam()); }
    // Any result other than exactly one value returns the marker text, so a failing check shows
    // what went wrong.
    std::string textFor(const char* message) {
        const Rows rows = rowsOf(*session, "select varno.pkg_erro.mensagem_erro(:1) mensagem from dual",
                                 {{"1", std::string(message)}});
        return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "<no single value>";
    }
};

TEST_P(ErrorTexts, AreTheSameOnEachBackEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"ORA-01722: invalid number", "Um valor informado não é um número válido."},
        {"ORA-03113: end-of-file on communication channel",
         "A conexão com o banco de dados foi perdida.\nFeche o sistema e entre novamente."},
        {"ORA-00942: table or view does not exist", "O sistema tentou acessar uma tabela ou visão"},
        {"ORA-01013: user requested cancel of current operation",
         "A consulta foi cancelada no servidor de banco de dados."},
        {"Grupo de Financeiro inválido !", "Grupo de Financeiro inválido !"},
        {"ORA-01008: not all variables bound", "Ocorreu um erro não previsto no sistema."},
        {"   ", "Ocorreu um erro não previsto no sistema."},
    };
    // rfind(start, 0) == 0 checks only that the text begins with start, since some texts continue
    // past it.
    for (const auto& [message, start] : cases)
        EXPECT_EQ(textFor(message).rfind(start, 0), 0u) << message << " gave " << textFor(message);
}

// Once the connection is lost the server cannot be asked: the session kept the texts of that loss from
// its login.
TEST_P(ErrorTexts, ALostSessionStillHasThePlainTextsOfItsLoss) {
    // After sever, asking the server throws, while connectionLossText answers from texts kept at
    // login; 942 is no loss code and gives "".
    session->sever();
    EXPECT_THROW(textFor("ORA-01722: invalid number"), oracle::Error);
    for (const int code : {3113, 3114})
        EXPECT_EQ(session->connectionLossText(code),
                  "A conexão com o banco de dados foi perdida.\nFeche o sistema e entre novamente.")
            << code;
    EXPECT_EQ(session->connectionLossText(942), "");
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ErrorTexts, ::testing::Values(BackEnd::Embedded, BackEnd::Postgres));

// Login cases run on the server only.
class ServerLogin : public ::testing::Test {
protected:
    void SetUp() override {
        if (postgresUrl().empty())
            GTEST_SKIP() << "no PostgreSQL server for tests (VARNO_TEST_POSTGRES)";
    }
    static std::string failureOf(const oracle::Login& login) {
        try {
            oracle::ServerSession::connect(login);
            return {};
        } catch (const oracle::Error& error) {
            return error.what();
        }
    }
};

TEST_F(ServerLogin, AWrongPasswordOrAServerDownIsTheServersError) {
    EXPECT_EQ(failureOf({postgresUrl(), "varno_admin", "errada"}),
              "ORA-01017: invalid username/password; logon denied");
    EXPECT_EQ(failureOf({"postgresql://127.0.0.1:1/varno", "", ""}).substr(0, 26),
              "ORA-12541: TNS:no listener");
}

// Empty when the call succeeds, the error message when it throws oracle::Error.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
        return {};
    } catch (const oracle::Error& error) {
        return error.what();
    }
}

// The demo login inherits nothing from the role VARNO_USER: the business data open to it only once it
// enables the role with the role's password, and a wrong password leaves it as it was.
TEST_F(ServerLogin, TheRolesRightsComeOnlyWithItsPassword) {
    const std::optional<ServerDemo> demo = serverDemo();
    const auto session = oracle::ServerSession::connect(demo->login);
    const auto readCompanies = [&] { rowsOf(*session, "select count(*) n from varno_fis.empresa"); };
    // substr(0, 9) keeps just the code, e.g. "ORA-01031", so the texts that follow are not
    // compared.
    EXPECT_EQ(errorOf(readCompanies).substr(0, 9), "ORA-01031");

    EXPECT_EQ(errorOf([&] { session->execute("SET ROLE VARNO_USER IDENTIFIED BY ERRADA", {}); }).substr(0, 9),
              "ORA-01979");
    EXPECT_EQ(errorOf(readCompanies).substr(0, 9), "ORA-01031");

    session->execute("SET ROLE VARNO_USER IDENTIFIED BY " + demo->rolePassword, {});
    EXPECT_EQ(errorOf(readCompanies), "");
    // The session still belongs to its login: its name and its companies.
    EXPECT_EQ(rowsOf(*session, "select user u from dual"), (Rows{{session->user()}}));
    EXPECT_FALSE(rowsOf(*session, "select codigo_empresa from varno.empresas_permitidas").empty());
}

} // namespace
} // namespace varno::testing
