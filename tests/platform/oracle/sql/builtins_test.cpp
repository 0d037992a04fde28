// Oracle's functions and operators as the translated statements evaluate them.

#include "test_database.h"

#include <gtest/gtest.h>

namespace oracle::sql::testing {
namespace {

// One expression and the text its select should return.
struct Case {
    const char* expression;
    const char* expected; // "<null>" for NULL
};

// gtest uses this to print a parameter, so a failing case is named by its expression rather than
// by raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.expression;
}

// The TestDatabase is a member, so every case gets a fresh database and no state is shared between
// cases.
class Builtins : public ::testing::TestWithParam<Case> {
protected:
    TestDatabase db;
};

TEST_P(Builtins, EvaluatesAsOracleDoes) {
    const Case& c = GetParam();
    // Wraps the expression as a select from dual with alias x. Exactly one row must come back, and
    // its first cell is compared as text.
    const Result result = db.query(std::string("select ") + c.expression + " x from dual");
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0][0], c.expected) << c.expression;
}

// An empty string acts as NULL: NVL('', 'a') gives a and LENGTH('') gives NULL. Concatenation
// skips NULL, and DECODE matches NULL with NULL. SUBSTR, LENGTH and TRANSLATE count characters,
// not bytes, and SUBSTR on a number uses the comma decimal.
INSTANTIATE_TEST_SUITE_P(
    NullAndText, Builtins,
    ::testing::Values(Case{"'x' || NULL", "x"}, Case{"NULL || ''", "<null>"}, Case{"NVL('', 'a')", "a"},
                      Case{"NVL2(NULL, 'a', 'b')", "b"}, Case{"DECODE(NULL, NULL, 1, 0)", "1"},
                      Case{"DECODE(2, 1, 'um', 2, 'dois', 'outro')", "dois"},
                      Case{"DECODE(3, 1, 'um')", "<null>"}, Case{"DECODE('S', 'N', 0, 1)", "1"},
                      Case{"UPPER('ação')", "AÇÃO"}, Case{"LOWER('ÁRVORE Ç')", "árvore ç"},
                      Case{"TRANSLATE('a' || CHR(10) || 'b' || CHR(13) || 'c', CHR(10) || CHR(13), ' ')",
                           "a bc"},
                      Case{"SUBSTR('cabeça', 0, 3)", "cab"}, Case{"SUBSTR('cabeça', -2)", "ça"},
                      Case{"SUBSTR('abc', 5)", "<null>"}, Case{"SUBSTR('abc', 2, 0)", "<null>"},
                      Case{"SUBSTR('ação', 2, 2)", "çã"}, Case{"SUBSTR('ação', -1)", "o"},
                      Case{"SUBSTR('ação', 3, 99)", "ão"}, Case{"SUBSTR('ação', 1)", "ação"},
                      Case{"SUBSTR(1234.5, 4)", "4,5"}, Case{"TRANSLATE('ação', 'x', 'y')", "ação"},
                      Case{"TRANSLATE('ação é', 'çã ', 'ca')", "acaoé"},
                      Case{"TRANSLATE('a-b', '-', 'ç')", "açb"}, Case{"INSTR('banana', 'an', 1, 2)", "4"},
                      Case{"INSTR('banana', 'an', -1)", "4"}, Case{"LENGTH('ação')", "4"},
                      Case{"LENGTH('')", "<null>"}, Case{"LPAD('7', 3, '0')", "007"},
                      Case{"RPAD('abcd', 2)", "ab"}, Case{"TRIM('  a b  ')", "a b"},
                      Case{"LTRIM('xxa', 'x')", "a"}, Case{"REPLACE('a-b-c', '-')", "abc"},
                      Case{"'n' || 5.5", "n5,5"}, Case{"CASE WHEN 1 = 1 THEN 'sim' ELSE 'não' END", "sim"},
                      Case{"CASE 2 WHEN 1 THEN 'um' WHEN 2 THEN 'dois' END", "dois"}));

// to_char output uses a comma for decimals and a dot for groups ('9G999D99' on 1234.5 gives "
// 1.234,50"), while a plain number column comes back with a dot ("3.5"). A value too wide for its
// format fills with #. MOD by 0 returns the dividend, and text operands are converted with the
// comma decimal.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Builtins,
    ::testing::Values(Case{"'(' || to_char(5,'09') || ') '", "( 05) "}, Case{"to_char(123,'09')", "###"},
                      Case{"to_char(-5,'09')", "-05"}, Case{"to_char(1234.5,'9G999D99')", " 1.234,50"},
                      Case{"to_char(0.5,'99.99')", "   .50"}, Case{"to_char(7,'FM999')", "7"},
                      Case{"to_char(0.25)", ",25"}, Case{"7 / 2", "3.5"}, Case{"ROUND(2.675, 2)", "2.68"},
                      Case{"ROUND(-2.5)", "-3"}, Case{"ROUND(10 * (((30*100) / 100)/100), 2)", "3"},
                      Case{"TRUNC(-7.9)", "-7"}, Case{"TRUNC(1.239, 2)", "1.23"}, Case{"MOD(7, 3)", "1"},
                      Case{"MOD(-7, 3)", "-1"}, Case{"MOD(7, 0)", "7"}, Case{"SIGN(-3)", "-1"},
                      Case{"ABS(-2)", "2"}, Case{"GREATEST(1, 5, 3)", "5"}, Case{"LEAST('b', 'a')", "a"},
                      Case{"GREATEST(1, NULL)", "<null>"}, Case{"TO_NUMBER('1,5') * 2", "3"},
                      Case{"'3' + 1", "4"}));

// Scales far past double precision must not overflow or loop: a scale of 1E10 leaves the value
// unchanged, a scale of -50 or below gives 0, and ROUND(650, -3) carries to 1000. TRUNC(0.29 *
// 100) must give 29 even though 0.29 * 100 in doubles is 28.999999999999996.
INSTANTIATE_TEST_SUITE_P(
    ExtremeDigitCounts, Builtins,
    ::testing::Values(Case{"ROUND(1E-20, 18)", "0"}, Case{"ROUND(5.5E-30, 30)", "6e-30"},
                      Case{"ROUND(1.5E-45, 45)", "2e-45"}, Case{"TRUNC(1.59E-45, 45)", "1e-45"},
                      Case{"ROUND(123.456, 50)", "123.456"}, Case{"TRUNC(123.456, 1E10)", "123.456"},
                      Case{"ROUND(1234.5678, -50)", "0"}, Case{"TRUNC(-1234.5678, -1E10)", "0"},
                      Case{"ROUND(1E100, 40)", "1e+100"}, Case{"ROUND(650, -3)", "1000"},
                      Case{"TRUNC(0.29 * 100)", "29"}));

// Dates are day numbers, so adding 0.5 moves half a day and a difference of dates is a number.
// Where no format is given, as in concatenation or TO_CHAR without a model, the session format
// DD/MM/YYYY is used. SYSDATE reads the test's FixedSession clock.
INSTANTIATE_TEST_SUITE_P(
    Dates, Builtins,
    ::testing::Values(
        Case{"TO_CHAR(TO_DATE('05-06-2024', 'DD-MM-YYYY'), 'DD/MM/YYYY')", "05/06/2024"},
        Case{"TO_CHAR(TO_DATE('31/12/2024 18:30:05', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')",
             "31/12/2024 18:30:05"},
        Case{"TO_DATE('01/12/2024', 'DD/MM/YYYY')", "45627"},
        Case{"TO_DATE('01/12/2024', 'DD/MM/YYYY') + 0.5 - TO_DATE('01/12/2024', 'DD/MM/YYYY')", "0.5"},
        Case{"TO_CHAR(TRUNC(TO_DATE('15/08/2024 10:00', 'DD/MM/YYYY HH24:MI'), 'MM'), 'DD/MM/YYYY HH24:MI')",
             "01/08/2024 00:00"},
        Case{"TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "29/02/2024"},
        Case{"TO_CHAR(LAST_DAY(TO_DATE('10/02/2023', 'DD/MM/YYYY')), 'DD MON YYYY')", "28 FEV 2023"},
        Case{"TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI')", "15/12/2026 12:00"},
        Case{"'Em ' || TO_DATE('05/01/2025', 'DD/MM/YYYY')", "Em 05/01/2025"},
        Case{"TO_CHAR(TRUNC(SYSDATE))", "15/12/2026"}));

// One expression and the exact error text it must raise.
struct Failure {
    const char* expression;
    const char* message;
};

void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.expression;
}

class BuiltinFailures : public ::testing::TestWithParam<Failure> {
protected:
    TestDatabase db;
};

TEST_P(BuiltinFailures, ReportTheServerError) {
    const Failure& f = GetParam();
    try {
        // The whole message must match, code and wording alike.
        db.query(std::string("select ") + f.expression + " x from dual");
        FAIL() << f.expression << " did not fail";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), f.message);
    }
}

// TO_NUMBER('1.5') fails while '1,5' converts in the Numbers cases, because the decimal separator
// is the comma. Year 0 and negative years are rejected with ORA-01841, in both the DD/MM/YYYY and
// SYYYY formats.
INSTANTIATE_TEST_SUITE_P(
    Conversions, BuiltinFailures,
    ::testing::Values(Failure{"TO_NUMBER('1.5')", "ORA-01722: invalid number"},
                      Failure{"'abc' + 1", "ORA-01722: invalid number"},
                      Failure{"TO_DATE('32/01/2024', 'DD/MM/YYYY')",
                              "ORA-01847: day of month must be between 1 and last day of month"},
                      Failure{"TO_DATE('01/13/2024', 'DD/MM/YYYY')", "ORA-01843: not a valid month"},
                      Failure{"1 / 0", "ORA-01476: divisor is equal to zero"},
                      Failure{"TO_CHAR(5, 'X9')", "ORA-01481: invalid number format model"},
                      Failure{"TO_DATE('01/01/-1', 'DD/MM/YYYY')",
                              "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
                      Failure{"TO_DATE('-0044', 'SYYYY')",
                              "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
                      Failure{"TO_DATE('01/01/0000', 'DD/MM/YYYY')",
                              "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"}));

TEST(BuiltinSettings, SysdateIsOneValuePerStatementRun) {
    // A clock that moves one second at every reading.
    class MovingClock : public FixedSession {
    public:
        // Each call returns a time 1/86400 of a day (one second) later than the previous one. If
        // SYSDATE were read per row or per mention, the results below would differ.
        double now() const override { return readings++ / 86400.0 + 45627; }
        // mutable because now() is const.
        mutable int readings = 0;
    };
    MovingClock clock;
    TestDatabase db;
    // db keeps a pointer to clock, so the clock has to outlive db's queries; both are locals here.
    db.clock = &clock;
    db.exec(R"(INSERT INTO "VARNO.CLAUSULA_IN" (CHAVE) VALUES (1), (2), (3))");
    // Three rows with two mentions each: the three rows must be equal and sysdate - sysdate must
    // be 0, which holds only if the clock is read once for the whole run.
    const Result first = db.query("select sysdate agora, sysdate - sysdate zero from varno.clausula_in");
    ASSERT_EQ(first.rows.size(), 3u);
    EXPECT_EQ(first.rows[0], first.rows[2]);
    EXPECT_EQ(first.rows[0][1], "0") << "two mentions of SYSDATE are one instant";
    // A new query reads the clock again and so gets a later instant.
    EXPECT_NE(db.query("select sysdate agora from varno.clausula_in").rows[0][0], first.rows[0][0])
        << "a new run reads the clock again";
}

TEST(BuiltinSettings, DualHasItsDummyColumn) {
    TestDatabase db;
    // The plain form and the sys-qualified, aliased form of dual both give one row holding X.
    EXPECT_EQ(db.query("select dummy from dual").rows, (std::vector<std::vector<std::string>>{{"X"}}));
    EXPECT_EQ(db.query("select dual.dummy d from sys.dual").rows,
              (std::vector<std::vector<std::string>>{{"X"}}));
}

// Text stored with a malformed byte (0xE9, "é" in Latin-1) or an over-long sequence (0xC1 0x81 for
// "A") reads as the characters it stands for, whether the function cuts it or leaves it whole.
TEST(BuiltinText, MalformedUtf8ReadsAsTheCharactersItStandsFor) {
    TestDatabase db;
    db.exec(
        R"(INSERT INTO "VARNO.CLAUSULA_IN" (CHAVE, CARACTER) VALUES (1, CAST(X'6361E962C18178' AS TEXT)))");
    // All three functions read the stored bytes as the same six characters, whether they cut the
    // text, map it or only count it.
    EXPECT_EQ(db.query("select substr(caracter, 2, 4) a, translate(caracter, 'x', 'y') b, length(caracter) c "
                       "from varno.clausula_in")
                  .rows,
              (std::vector<std::vector<std::string>>{{"aébA", "caébAy", "6"}}));
}

TEST(BuiltinSettings, LikeIsCaseSensitive) {
    TestDatabase db;
    // The lower-case pattern misses the upper-case text, so LIKE here does not fold case.
    EXPECT_EQ(db.query("select 1 x from dual where 'Abc' like 'a%'").rows.size(), 0u);
    EXPECT_EQ(db.query("select 1 x from dual where 'Abc' like 'A%'").rows.size(), 1u);
}

TEST(BuiltinSettings, TextComparedWithDateColumnUsesTheSessionDateFormat) {
    TestDatabase db;
    // The two rows hold consecutive day numbers. A text in the session format DD/MM/YYYY is
    // converted to a date both as a literal and as a bound string, which picks out one row in each
    // case.
    db.exec(R"(INSERT INTO "VARNO.CLAUSULA_IN" (CHAVE, DATA) VALUES (1, 45627), (2, 45628))");
    EXPECT_EQ(db.query("select chave from varno.clausula_in where data = '02/12/2024'").rows,
              (std::vector<std::vector<std::string>>{{"2"}}));
    EXPECT_EQ(
        db.query("select chave from varno.clausula_in where data < :d", {{"d", std::string("02/12/2024")}})
            .rows,
        (std::vector<std::vector<std::string>>{{"1"}}));
    // A text in any other format fails to convert, and the query throws.
    EXPECT_THROW(db.query("select chave from varno.clausula_in where data = '2024-12-02'"),
                 std::runtime_error);
}

} // namespace
} // namespace oracle::sql::testing
