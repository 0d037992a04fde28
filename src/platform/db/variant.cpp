/*
 * Implements Variant's conversions. Each one reads the alternative held in the storage, so the tag
 * picks the format while the stored alternative picks the arithmetic. Integers of every width
 * share int64 storage, and Single, Double, Currency and Date share double. A failed conversion
 * throws ConversionError.
 */
#include "platform/db/variant.h"

#include "platform/db/errors.h"
#include "platform/db/format_settings.h"

#include <cmath>

namespace db {

Variant Variant::null() {
    return Variant(VarType::Null, std::monostate{});
}

Variant Variant::fromCurrency(double v) {
    // Rounds to four decimals: 1.23456 becomes 12345.6 ten-thousandths, rounds to 12346, and gives
    // 1.2346.
    return Variant(VarType::Currency, std::round(v * 10000.0) / 10000.0);
}

Variant Variant::array(std::vector<Variant> items) {
    return Variant(VarType::Array, std::move(items));
}

bool Variant::isNumeric() const {
    switch (m_type) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::ShortInt:
    case VarType::Byte:
    case VarType::Word:
    case VarType::LongWord:
    case VarType::Int64:
        return true;
    default:
        return false;
    }
}

std::string Variant::toString() const {
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null:
        // Empty and Null both give an empty string rather than throwing.
        return {};
    case VarType::Boolean:
        return std::get<bool>(m_storage) ? "True" : "False";
    case VarType::Date:
        return formatDate(std::get<double>(m_storage));
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        return formatNumber(std::get<double>(m_storage));
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr:
        return std::get<std::string>(m_storage);
    case VarType::Blob: {
        const auto& bytes = std::get<std::vector<unsigned char>>(m_storage);
        return std::string(bytes.begin(), bytes.end());
    }
    case VarType::Array:
        throw ConversionError("Could not convert variant of type (Array) into type (String)");
    default:
        // The remaining tags are the integer ones, whose storage is int64.
        return std::to_string(std::get<std::int64_t>(m_storage));
    }
}

double Variant::toDouble() const {
    if (const auto* number = std::get_if<double>(&m_storage))
        return *number;
    if (const auto* integer = std::get_if<std::int64_t>(&m_storage))
        return double(*integer);
    if (const auto* flag = std::get_if<bool>(&m_storage))
        return *flag ? -1.0 : 0.0;
    if (isText()) {
        double value = 0;
        if (parseNumber(std::get<std::string>(m_storage), value))
            return value;
        throw ConversionError("'" + std::get<std::string>(m_storage) +
                              "' is not a valid floating point value");
    }
    // Empty reads as zero; any other tag left here, Null among them, throws.
    if (isEmpty())
        return 0;
    throw ConversionError("Could not convert variant of type (Null) into type (Double)");
}

std::int64_t Variant::toInt64() const {
    if (const auto* integer = std::get_if<std::int64_t>(&m_storage))
        return *integer;
    const double value = toDouble();
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::int64_t(std::llround(value));
}

bool Variant::toBoolean() const {
    if (const auto* flag = std::get_if<bool>(&m_storage))
        return *flag;
    // Anything but a bool is true when its number is non-zero, so text goes through parseNumber
    // first and throws when that fails.
    return toDouble() != 0;
}

double Variant::toDate() const {
    // Text goes through the date parser rather than the number parser; every other tag is read as
    // a number of days.
    if (isText()) {
        double days = 0;
        if (parseDate(std::get<std::string>(m_storage), days))
            return days;
        throw ConversionError("'" + std::get<std::string>(m_storage) + "' is not a valid date");
    }
    return toDouble();
}

const std::vector<unsigned char>& Variant::toBlob() const {
    if (const auto* bytes = std::get_if<std::vector<unsigned char>>(&m_storage))
        return *bytes;
    throw ConversionError("Could not convert variant into a binary value");
}

const std::vector<Variant>& Variant::items() const {
    if (const auto* items = std::get_if<std::vector<Variant>>(&m_storage))
        return *items;
    throw ConversionError("Variant is not an array");
}

bool operator==(const Variant& a, const Variant& b) {
    // Equal only when tag and storage both match, so Integer 5 and Int64 5 differ.
    return a.m_type == b.m_type && a.m_storage == b.m_storage;
}

} // namespace db
