/*
 * Checks the plain functions behind TNumEdit's text, all with a comma as decimal separator:
 * valueOf reading a number out of any text, fixedText and groupedText formatting a value, and
 * numericText reducing text to a number's characters.
 */
#include "lookup/numedit/num_text.h"

#include <gtest/gtest.h>

namespace {

const QChar kComma(',');

struct ReadCase {
    const char* text;
    long double value;

    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, ReadsDigitsAndFirstDecimalSeparator) {
    EXPECT_EQ(num_text::valueOf(QString::fromUtf8(GetParam().text), kComma), GetParam().value);
}

// Only digits, a leading minus and the first separator count. Later commas are dropped, so "1,2,3"
// reads as 1.23; a trailing minus counts for nothing; text without digits reads as 0.
INSTANTIATE_TEST_SUITE_P(Texts, ReadTest,
                         ::testing::Values(ReadCase{"", 0}, ReadCase{"1234,56", 1234.56L},
                                           ReadCase{"R$ 1.234,56", 1234.56L}, ReadCase{"1,2,3", 1.23L},
                                           ReadCase{"-12,5", -12.5L}, ReadCase{"12-", 12}, ReadCase{"-", 0},
                                           ReadCase{"-0,00", 0}, ReadCase{",5", 0.5L}, ReadCase{"abc", 0}));

TEST(NumText, FixedAndGroupedForms) {
    EXPECT_EQ(num_text::fixedText(1234.5L, 2, kComma), "1234,50");
    // A value that rounds to zero is written without a sign.
    EXPECT_EQ(num_text::fixedText(-0.001L, 2, kComma), "0,00");
    EXPECT_EQ(num_text::fixedText(3.14159L, 0, kComma), "3");
    EXPECT_EQ(num_text::groupedText(12345, 0, kComma, "."), "12.345");
    EXPECT_EQ(num_text::groupedText(-1234567.891L, 2, kComma, "."), "-1.234.567,89");
    EXPECT_EQ(num_text::groupedText(123, 2, kComma, "."), "123,00");
    EXPECT_EQ(num_text::groupedText(-123456, 0, kComma, "."), "-123.456");
}

TEST(NumText, NumericKeepsOnlyWhatANumberHolds) {
    // Decimals beyond the count are cut, and a minus that is not in front is dropped, while a lone
    // minus is kept.
    EXPECT_EQ(num_text::numericText("R$ 1.234,5678 reais", 2, kComma), "1234,56");
    EXPECT_EQ(num_text::numericText("-12,5", 0, kComma), "-12");
    EXPECT_EQ(num_text::numericText("12-3", 2, kComma), "123");
    EXPECT_EQ(num_text::numericText("-", 2, kComma), "-");
}

} // namespace
