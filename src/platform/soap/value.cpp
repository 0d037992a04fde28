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
    if (const auto* xml = std::get_if<XmlContent>(&data_))
        return xml->xml;
    const auto* value = held<QString>(data_, "text");
    return value ? *value : QString();
}

qint64 Value::integer() const {
    const auto* value = held<qint64>(data_, "an integer");
    return value ? *value : 0;
}

bool Value::boolean() const {
    const auto* value = held<bool>(data_, "a Boolean");
    return value && *value;
}

double Value::number() const {
    const auto* value = held<double>(data_, "a floating-point number");
    return value ? *value : 0.0;
}

TXSDecimal Value::decimal() const {
    const auto* value = held<TXSDecimal>(data_, "a decimal");
    return value ? *value : TXSDecimal();
}

TXSDateTime Value::dateTime() const {
    const auto* value = held<TXSDateTime>(data_, "a date and time");
    return value ? *value : TXSDateTime();
}

XmlContent Value::xml() const {
    const auto* value = held<XmlContent>(data_, "XML content");
    return value ? *value : XmlContent();
}

TRemotable* Value::object() const {
    const auto* value = held<Object>(data_, "an object");
    return value ? value->get() : nullptr;
}

const Value::Array& Value::array() const {
    static const Array empty;
    const auto* value = held<Array>(data_, "an array");
    return value ? *value : empty;
}

Value::Array& Value::array() {
    if (isEmpty())
        data_ = Array();
    if (auto* value = std::get_if<Array>(&data_))
        return *value;
    throw SoapError(QStringLiteral("the value does not hold an array"));
}

Value::Object Value::takeObject() {
    Object object;
    if (auto* value = std::get_if<Object>(&data_))
        object = std::move(*value);
    data_ = std::monostate();
    return object;
}

} // namespace varno::soap
