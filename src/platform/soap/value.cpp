/*
 * Implements the typed reads of Value. Each read goes through held, which treats an empty value as
 * absent, so the read returns a zero or empty result. held throws SoapError when the value holds
 * another alternative.
 */
#include "platform/soap/value.h"

#include "platform/soap/errors.h"
#include "platform/soap/remotable.h"

namespace varno::soap {

namespace {

template <typename T> const T* held(const auto& data, const char* expected) {
    if (std::holds_alternative<std::monostate>(data))
        return nullptr;
    if (const T* value = std::get_if<T>(&data))
        return value;
    throw SoapError(QStringLiteral("the value does not hold %1").arg(QLatin1StringView(expected)));
}

} // namespace

Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

QString Value::text() const {
    // Embedded XML also reads as text, giving its serialized form.
    if (const auto* xml = std::get_if<XmlContent>(&m_data))
        return xml->xml;
    const auto* value = held<QString>(m_data, "text");
    return value ? *value : QString();
}

qint64 Value::integer() const {
    const auto* value = held<qint64>(m_data, "an integer");
    return value ? *value : 0;
}

bool Value::boolean() const {
    const auto* value = held<bool>(m_data, "a Boolean");
    return value && *value;
}

double Value::number() const {
    const auto* value = held<double>(m_data, "a floating-point number");
    return value ? *value : 0.0;
}

TXSDecimal Value::decimal() const {
    const auto* value = held<TXSDecimal>(m_data, "a decimal");
    return value ? *value : TXSDecimal();
}

TXSDateTime Value::dateTime() const {
    const auto* value = held<TXSDateTime>(m_data, "a date and time");
    return value ? *value : TXSDateTime();
}

XmlContent Value::xml() const {
    const auto* value = held<XmlContent>(m_data, "XML content");
    return value ? *value : XmlContent();
}

TRemotable* Value::object() const {
    const auto* value = held<Object>(m_data, "an object");
    // An Object that holds a null pointer also reads as nullptr.
    return value ? value->get() : nullptr;
}

const Value::Array& Value::array() const {
    // An empty value yields this shared empty array.
    static const Array empty;
    const auto* value = held<Array>(m_data, "an array");
    return value ? *value : empty;
}

Value::Array& Value::array() {
    // Turns an empty value into an empty array in place so callers can append items; a value of
    // another kind still throws.
    if (isEmpty())
        m_data = Array();
    if (auto* value = std::get_if<Array>(&m_data))
        return *value;
    throw SoapError(QStringLiteral("the value does not hold an array"));
}

Value::Object Value::takeObject() {
    Object object;
    // Whatever else the value held is discarded, and the value is always left empty.
    if (auto* value = std::get_if<Object>(&m_data))
        object = std::move(*value);
    m_data = std::monostate();
    return object;
}

} // namespace varno::soap
