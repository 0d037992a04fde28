/*
 * Pins down the text form of amounts, number formats, dates and field values used by the bands
 * engine. Amounts use dots for thousands and a comma for decimals, with two places and negatives
 * in parentheses. Format patterns use "," and "." as group and decimal markers, with ";" before a
 * negative section.
 */
#include "platform/bands/value_format.h"

#include <gtest/gtest.h>

namespace bands {
namespace {

struct AmountCase {
    double value;
    const char* text;
};

class AmountFormat : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountFormat, UsesBrazilianSeparatorsAndParenthesesForNegatives) {
    EXPECT_EQ(formatAmount(GetParam().value), QString::fromUtf8(GetParam().text));
}

// 999.999 rounds up and carries into a thousands group, and 0.125 rounds to 0,13. −0.004 rounds to
// zero and prints without parentheses, and 1e15 is written out in full.
INSTANTIATE_TEST_SUITE_P(Amounts, AmountFormat,
                         ::testing::Values(AmountCase{0, "0,00"}, AmountCase{0.5, "0,50"},
                                           AmountCase{999.999, "1.000,00"}, AmountCase{1234.56, "1.234,56"},
                                           AmountCase{-1234.56, "(1.234,56)"},
                                           AmountCase{1234567.891, "1.234.567,89"},
                                           AmountCase{-0.004, "0,00"}, AmountCase{-100, "(100,00)"},
                                           AmountCase{1e15, "1.000.000.000.000.000,00"},
                                           AmountCase{0.125, "0,13"}));

TEST(NumberFormat, SingleSectionPutsMinusSignAndHonoursDecimalsAndSeparators) {
    // Without a negative section the minus sign is used. The pattern "0" rounds 1234.5 to 1235,
    // and the literal prefix "R$ " is kept.
    EXPECT_EQ(NumberFormat("#,0.00").format(-1234.5), "-1.234,50");
    EXPECT_EQ(NumberFormat("0").format(1234.5), "1235");
    EXPECT_EQ(NumberFormat("R$ #,0.000").format(1234.5), "R$ 1.234,500");
}

TEST(DateFormat, WritesDayMonthYearAndTimeOnlyWhenNotMidnight) {
    EXPECT_EQ(formatDate(QDate(2026, 3, 5)), "05/03/2026");
    // At midnight the time is left out.
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2026, 3, 5), QTime(0, 0))), "05/03/2026");
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59))), "05/03/2026 23:59:59");
    // An invalid date prints empty, and a three-digit year is padded to four digits.
    EXPECT_EQ(formatDate(QDate()), "");
    EXPECT_EQ(formatDate(QDate(999, 1, 2)), "02/01/0999");
}

TEST(ValueFormat, FieldValuesPrintByTheirType) {
    const NumberFormat amount("#,0.00;(#,0.00)");
    EXPECT_EQ(formatValue(QVariant(-12.5), &amount), "(12,50)");
    EXPECT_EQ(formatValue(QVariant(QDate(2025, 12, 31)), nullptr), "31/12/2025");
    // Without a format, a double prints its shortest form with a decimal comma and no grouping.
    // Whole values print without decimals, and 1e15 prints in exponent form.
    EXPECT_EQ(formatValue(QVariant(12.5), nullptr), "12,5");
    EXPECT_EQ(formatValue(QVariant(101859.0), nullptr), "101859");
    EXPECT_EQ(formatValue(QVariant(1e15), nullptr), "1e+15");
    EXPECT_EQ(formatValue(QVariant(42), nullptr), "42");
    // A null value prints empty even when a format is given.
    EXPECT_EQ(formatValue(QVariant(), &amount), "");
    EXPECT_EQ(formatValue(QVariant(QStringLiteral("Conta Contábil")), nullptr), "Conta Contábil");
}

} // namespace
} // namespace bands
