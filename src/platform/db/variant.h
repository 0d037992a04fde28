#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace db {

// Type tags of a Variant, as the host's component libraries exchange them.
enum class VarType {
    Empty,
    Null,
    SmallInt, // 16-bit signed
    Integer,  // 32-bit signed
    Single,
    Double,
    Currency, // fixed point, four decimals
    Date,     // days since 1899-12-30, the time as the fraction
    OleStr,   // automation string
    Boolean,
    ShortInt, // 8-bit signed
    Byte,     // 8-bit unsigned
    Word,     // 16-bit unsigned
    LongWord, // 32-bit unsigned
    Int64,
    String,  // narrow text
    UString, // wide text
    Blob,
    Array,
};

// A value that carries its own type tag. Texts are held as UTF-8 whatever their tag.
class Variant {
public:
    Variant() = default; // empty
    static Variant null();
    static Variant fromSmallInt(std::int16_t v) { return Variant(VarType::SmallInt, std::int64_t(v)); }
    static Variant fromInteger(std::int32_t v) { return Variant(VarType::Integer, std::int64_t(v)); }
    static Variant fromInt64(std::int64_t v) { return Variant(VarType::Int64, v); }
    static Variant fromShortInt(std::int8_t v) { return Variant(VarType::ShortInt, std::int64_t(v)); }
    static Variant fromByte(std::uint8_t v) { return Variant(VarType::Byte, std::int64_t(v)); }
    static Variant fromWord(std::uint16_t v) { return Variant(VarType::Word, std::int64_t(v)); }
    static Variant fromLongWord(std::uint32_t v) { return Variant(VarType::LongWord, std::int64_t(v)); }
    static Variant fromSingle(float v) { return Variant(VarType::Single, double(v)); }
    static Variant fromDouble(double v) { return Variant(VarType::Double, v); }
    static Variant fromCurrency(double v);
    static Variant fromDate(double days) { return Variant(VarType::Date, days); }
    static Variant fromBoolean(bool v) { return Variant(VarType::Boolean, v); }
    static Variant fromString(std::string v) { return Variant(VarType::String, std::move(v)); }
    static Variant fromWideString(std::string utf8) { return Variant(VarType::UString, std::move(utf8)); }
    static Variant fromOleStr(std::string utf8) { return Variant(VarType::OleStr, std::move(utf8)); }
    static Variant fromBlob(std::vector<unsigned char> bytes) {
        return Variant(VarType::Blob, std::move(bytes));
    }
    static Variant array(std::vector<Variant> items);

    VarType type() const { return m_type; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isEmptyOrNull() const { return isEmpty() || isNull(); }
    bool isNumeric() const;
    bool isText() const {
        return m_type == VarType::String || m_type == VarType::UString || m_type == VarType::OleStr;
    }

    // Conversions as the module's formats define them (dates "dd/mm/yyyy", numbers with the
    // regional decimal separator). A value that cannot be converted raises db::ConversionError.
    std::string toString() const;
    double toDouble() const;
    std::int64_t toInt64() const;
    bool toBoolean() const;
    double toDate() const;
    const std::vector<unsigned char>& toBlob() const;
    const std::vector<Variant>& items() const;

    friend bool operator==(const Variant& a, const Variant& b);

private:
    using Storage = std::variant<std::monostate, std::int64_t, double, bool, std::string,
                                 std::vector<unsigned char>, std::vector<Variant>>;
    Variant(VarType type, Storage storage) : m_type(type), m_storage(std::move(storage)) {}

    VarType m_type = VarType::Empty;
    Storage m_storage;
};

} // namespace db
