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
    Value(QString text) : data_(std::move(text)) {}
    Value(const char* text) : data_(QString::fromUtf8(text)) {}
    Value(qint64 number) : data_(number) {}
    Value(int number) : data_(qint64(number)) {}
    Value(bool flag) : data_(flag) {}
    Value(double number) : data_(number) {}
    Value(TXSDecimal decimal) : data_(std::move(decimal)) {}
    Value(TXSDateTime dateTime) : data_(std::move(dateTime)) {}
    Value(XmlContent xml) : data_(std::move(xml)) {}
    Value(Array items) : data_(std::move(items)) {}
    template <typename T>
    requires std::is_base_of_v<TRemotable, T> Value(std::unique_ptr<T> object)
        : data_(Object(std::move(object))) {}

    Value(Value&&) noexcept;
    Value& operator=(Value&&) noexcept;
    ~Value();

    bool isEmpty() const { return std::holds_alternative<std::monostate>(data_); }
    bool isText() const { return std::holds_alternative<QString>(data_); }
    bool isObject() const { return std::holds_alternative<Object>(data_) && std::get<Object>(data_); }
    bool isArray() const { return std::holds_alternative<Array>(data_); }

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

    const auto& data() const { return data_; }

private:
    std::variant<std::monostate, QString, qint64, bool, double, TXSDecimal, TXSDateTime, XmlContent, Object,
                 Array>
        data_;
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
