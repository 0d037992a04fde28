/*
 * Checks db::Variant's text conversions under the module-wide format settings, and that each
 * constructor keeps its type tag. The fixture saves the global settings and switches to a comma
 * decimal separator and a day/month/year date format. It restores the saved settings after each
 * test, so no other test sees the change.
 */
#include "platform/db/errors.h"
#include "platform/db/format_settings.h"
#include "platform/db/variant.h"

#include <gtest/gtest.h>

namespace {

class VariantTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are global, so this copy is what TearDown puts back.
        saved = db::formatSettings();
        db::formatSettings().decimalSeparator = ',';
        db::formatSettings().shortDateFormat = "dd/mm/yyyy";
    }
    void TearDown() override { db::formatSettings() = saved; }
    db::FormatSettings saved;
};

TEST_F(VariantTest, TextFollowsTheModuleFormats) {
    struct Case {
        db::Variant value;
        std::string text;
    };
    // A date with a fractional part prints its time as well: half a day, .5, shows as 12:00:00.
    const Case cases[] = {
        {db::Variant::fromDouble(1.5), "1,5"},
        {db::Variant::fromDouble(-1234.25), "-1234,25"},
        {db::Variant::fromInteger(42), "42"},
        {db::Variant::fromDate(45658), "01/01/2025"},            // a date without time
        {db::Variant::fromDate(45658.5), "01/01/2025 12:00:00"}, // and with it
        {db::Variant::fromString("ação"), "ação"},
        {db::Variant::null(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.toString(), c.text);
}

TEST_F(VariantTest, TextConvertsBackToNumbersAndDates) {
    EXPECT_DOUBLE_EQ(db::Variant::fromString("1,5").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(db::Variant::fromString("01/01/2025").toDate(), 45658);
    // With ',' as the separator, a dot is not a decimal point, so "1.5" is refused.
    EXPECT_THROW(db::Variant::fromString("1.5").toDouble(), db::ConversionError);
    EXPECT_THROW(db::Variant::fromString("abc").toDouble(), db::ConversionError);
    // A day that does not exist in that month is rejected, not rolled over into the next one.
    EXPECT_THROW(db::Variant::fromString("31/02/2025").toDate(), db::ConversionError);
    EXPECT_THROW(db::Variant::null().toDouble(), db::ConversionError);
}

TEST_F(VariantTest, TypeTagIsKept) {
    EXPECT_EQ(db::Variant().type(), db::VarType::Empty);
    EXPECT_EQ(db::Variant::fromSmallInt(1).type(), db::VarType::SmallInt);
    EXPECT_EQ(db::Variant::fromCurrency(1.23456).type(), db::VarType::Currency);
    // Currency keeps four decimals, so 1.23456 rounds to 1.2346.
    EXPECT_DOUBLE_EQ(db::Variant::fromCurrency(1.23456).toDouble(), 1.2346);
    EXPECT_EQ(db::Variant::fromWideString("x").type(), db::VarType::UString);
    EXPECT_TRUE(db::Variant::fromWord(1).isNumeric());
    EXPECT_FALSE(db::Variant::fromBoolean(true).isNumeric());
}

} // namespace
