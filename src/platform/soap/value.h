#pragma once

// The value of one element of a remotable object, of an array item or of an operation's parameter or
// result. Objects and arrays are owned: freeing a value frees the tree below it.

#include "platform/soap/errors.h"
#include "platform/soap/xs_types.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace varno::soap {

class TRemotable;

// Frees a remotable object where its class is known, so that values can be handled where it is not.
struct RemotableDeleter {
    RemotableDeleter() = default;
    template <typename T> RemotableDeleter(std::default_delete<T>) {}
    void operator()(TRemotable* object) const;
};

// Content of an open or embedded XML element, kept as its serialized text.
struct XmlContent {
    QString xml;
    bool operator==(const XmlContent&) const = default;
};

class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::unique_ptr<TRemotable, RemotableDeleter>;

    Value() = default;
    Value(QString text) : m_data(std::move(text)) {}
    Value(const char* text) : m_data(QString::fromUtf8(text)) {}
    Value(qint64 number) : m_data(number) {}
    Value(int number) : m_data(qint64(number)) {}
    Value(bool flag) : m_data(flag) {}
    Value(double number) : m_data(number) {}
    Value(TXSDecimal decimal) : m_data(std::move(decimal)) {}
    Value(TXSDateTime dateTime) : m_data(std::move(dateTime)) {}
    Value(XmlContent xml) : m_data(std::move(xml)) {}
    Value(Array items) : m_data(std::move(items)) {}
    template <typename T>
    requires std::is_base_of_v<TRemotable, T> Value(std::unique_ptr<T> object)
        : m_data(Object(std::move(object))) {}

    Value(Value&&) noexcept;
    Value& operator=(Value&&) noexcept;
    ~Value();

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isText() const { return std::holds_alternative<QString>(m_data); }
    bool isObject() const { return std::holds_alternative<Object>(m_data) && std::get<Object>(m_data); }
    bool isArray() const { return std::holds_alternative<Array>(m_data); }

    // Typed reads; each throws SoapError when the value holds something else (an empty value reads as the
    // type's empty or zero value).
    QString text() const;
    qint64 integer() const;
    bool boolean() const;
    double number() const;
    TXSDecimal decimal() const;
    TXSDateTime dateTime() const;
    XmlContent xml() const;
    TRemotable* object() const;
    const Array& array() const;
    Array& array();

    template <typename T> T* as() const { return dynamic_cast<T*>(object()); }

    // Hands the object over to the caller, leaving this value empty.
    Object takeObject();

    const auto& data() const { return m_data; }

private:
    std::variant<std::monostate, QString, qint64, bool, double, TXSDecimal, TXSDateTime, XmlContent, Object,
                 Array>
        m_data;
};

} // namespace varno::soap

namespace varno::soap {

// The object of a result handed over as its bound class; nullptr when the value is empty. Throws
// SoapError when the object is of another class.
template <typename T> std::unique_ptr<T> takeObjectAs(Value& value) {
    Value::Object object = value.takeObject();
    if (!object)
        return nullptr;
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        throw SoapError(QStringLiteral("the response holds an object of another type than expected"));
    object.release();
    return std::unique_ptr<T>(typed);
}

} // namespace varno::soap
