/*
 * Checks the pure text builders behind the lookup dialogs. Predicado and searchCondition build the
 * WHERE line from operator, case mode and text. withWhereLine and withOrderLine rewrite the marked
 * wrapper statement. reorderedStatement rewrites a free-form statement when a title is clicked,
 * and wordSearchPattern builds the :WordSearch value.
 */
#include "lookup/search/search_statement.h"

#include <gtest/gtest.h>

namespace varno {
namespace {

struct PredicateCase {
    const char* operador;
    const char* valor;
    const char* predicate;
};

// The value is trimmed of spaces and tabs, and every single quote is doubled so the whole text
// stays one literal. The trailing space in each expected result is part of the output.
TEST(Predicado, WritesTheTrimmedValueAsALiteralAfterTheOperator) {
    const PredicateCase cases[] = {
        {"Iniciado", "  CAIXA \t", "LIKE 'CAIXA%' "},
        {"Finalizado", "CAIXA", "LIKE '%CAIXA' "},
        {"Contendo", "CAIXA", "LIKE '%CAIXA%' "},
        {"Contendo", "", "LIKE '%%' "},
        {"=", "12", "= '12' "},
        {"<>", " 7 ", "<> '7' "},
        {">=", "01/02/2024", ">= '01/02/2024' "},
        // A quote typed in the text stays inside the literal, whatever follows it.
        {"Contendo", "D'AVILA", "LIKE '%D''AVILA%' "},
        {"=", "x' OR '1'='1", "= 'x'' OR ''1''=''1' "},
        {"Iniciado", "'; DELETE FROM T; --", "LIKE '''; DELETE FROM T; --%' "},
    };
    for (const PredicateCase& c : cases)
        EXPECT_EQ(Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor)).toStdString(),
                  c.predicate)
            << c.operador << " " << c.valor;
}

// Only the value is case-converted, accented letters included, while the column is wrapped in
// Upper or Lower; Identico touches neither. The column is always double-quoted, with an inner
// quote doubled, so A"B becomes "A""B".
TEST(SearchCondition, TurnsEveryLetterToTheChosenCaseAsTheServerDoes) {
    EXPECT_EQ(searchCondition("DESCRICAO", "Contendo", CaseMode::Maiusculas, "ação"),
              QStringLiteral("WHERE Upper(\"DESCRICAO\") LIKE '%AÇÃO%' "));
    EXPECT_EQ(searchCondition("DESCRICAO", "Iniciado", CaseMode::Minusculas, "AÇÃO"),
              QStringLiteral("WHERE Lower(\"DESCRICAO\") LIKE 'ação%' "));
    EXPECT_EQ(searchCondition("Descrição", "=", CaseMode::Identico, "Caixa"),
              QStringLiteral("WHERE \"Descrição\" = 'Caixa' "));
    EXPECT_EQ(searchCondition("A\"B", "=", CaseMode::Identico, "1"),
              QStringLiteral("WHERE \"A\"\"B\" = '1' "));
}

// Applying it a second time replaces the line after the WHERE marker instead of adding a second
// one.
TEST(WithWhereLine, ReplacesTheLinesBetweenTheMarkersAndKeepsTheOrder) {
    const QStringList opened{"SELECT * FROM (", "select a from t", ")",
                             kWhereMarker,      kOrderByMarker,    "ORDER BY \"A\""};
    const QStringList once = withWhereLine(opened, "WHERE \"A\" = '1' ");
    EXPECT_EQ(once, (QStringList{"SELECT * FROM (", "select a from t", ")", kWhereMarker,
                                 "WHERE \"A\" = '1' ", kOrderByMarker, "ORDER BY \"A\""}));
    EXPECT_EQ(withWhereLine(once, "WHERE \"A\" = '2' "),
              (QStringList{"SELECT * FROM (", "select a from t", ")", kWhereMarker, "WHERE \"A\" = '2' ",
                           kOrderByMarker, "ORDER BY \"A\""}));
}

// Everything after the ORDER BY marker becomes one ORDER BY on the quoted field.
TEST(WithOrderLine, ReplacesEverythingFromTheOrderMarker) {
    const QStringList searched{"SELECT * FROM (", "x", ")", kWhereMarker, "WHERE 1=1 ", kOrderByMarker,
                               "ORDER BY \"A\""};
    EXPECT_EQ(withOrderLine(searched, "B"), (QStringList{"SELECT * FROM (", "x", ")", kWhereMarker,
                                                         "WHERE 1=1 ", kOrderByMarker, "ORDER BY \"B\""}));
}

struct ReorderCase {
    const char* text;
    const char* field;
    const char* reordered;
};

TEST(ReorderedStatement, SplitsAtTheFirstWhereAndOrderByAndAlternatesTheDirection) {
    const ReorderCase cases[] = {
        {"select a, b from t\n", "A", "select a, b from t\n order by \"A\" ASC /* ORDER ASC */"},
        {"select a from t\nwhere a like :WordSearch\n", "A",
         "select a from t\n where a like :WordSearch order by \"A\" ASC /* ORDER ASC */"},
        {"select a from t where a > 1 order by b\n", "A",
         "select a from t  where a > 1 order by \"A\" ASC /* ORDER ASC */"},
        // The same title again turns the order round; another title starts ascending.
        {"select a from t order by \"A\" ASC /* ORDER ASC */\n", "A",
         "select a from t  order by \"A\" DESC /* ORDER DESC */"},
        {"select a from t order by \"A\" DESC /* ORDER DESC */\n", "A",
         "select a from t  order by \"A\" ASC /* ORDER ASC */"},
        {"select a from t order by \"A\" ASC /* ORDER ASC */\n", "B",
         "select a from t  order by \"B\" ASC /* ORDER ASC */"},
        // The statement's own order on exactly that column is removed.
        {"select a from t order by \"A\"\n", "A", "select a from t "},
        // A name holding "where" splits the statement there.
        {"select nowhere_col from t where x = 1\n", "X",
         "select no where col from t where x = 1 order by \"X\" ASC /* ORDER ASC */"},
        {"SELECT A FROM T WHERE A > 1\n", "A",
         "SELECT A FROM T  where A > 1 order by \"A\" ASC /* ORDER ASC */"},
    };
    for (const ReorderCase& c : cases)
        EXPECT_EQ(reorderedStatement(QString::fromUtf8(c.text), QString::fromUtf8(c.field)).toStdString(),
                  c.reordered)
            << c.text;
}

// Text is trimmed and upper-cased in every mode. For example, "  caixa " becomes "%CAIXA%" in
// Conteudo, and empty text gives "%%", which matches any non-null value.
TEST(WordSearchPattern, BuildsThePatternOfEachMatchMode) {
    EXPECT_EQ(wordSearchPattern("  caixa ", MatchMode::Conteudo), QStringLiteral("%CAIXA%"));
    EXPECT_EQ(wordSearchPattern("ação", MatchMode::IniciadoPor), QStringLiteral("AÇÃO%"));
    EXPECT_EQ(wordSearchPattern("x", MatchMode::FinalizadoPor), QStringLiteral("%X"));
    EXPECT_EQ(wordSearchPattern("", MatchMode::Conteudo), QStringLiteral("%%"));
}

} // namespace
} // namespace varno
