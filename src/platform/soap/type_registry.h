#pragma once

// The remotable-type registry: every XML type a binding exchanges, with its XML name and namespace, its
// elements in schema order, its array item names and enumeration literals. Bindings fill it once at
// module load; it is read-only afterwards.
//
// Types are registered per unit: two units may carry their own copy of the same XML type (a test and a
// production binding of one service), and one unit may hold two types of the same XML name in different
// namespaces. A model shared by several units is registered once under its own name and named by the units
// that use it.

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace varno::soap {

class TRemotable;

enum class Scalar {
    String, // text
    Int,    // 32-bit signed integer
    Short,  // 16-bit signed integer
    Byte,   // unsigned byte
    Long,   // 64-bit signed integer
    Boolean,
    Double,
    Decimal,  // TXSDecimal
    DateTime, // TXSDateTime
    AnyType,  // a variant: text out, the element's content in
    Xml,      // an embedded XML document kept as it came
};

struct TypeInfo;

struct MemberInfo {
    QString name; // element name
    const TypeInfo* type = nullptr;
    bool optional = false; // written only when assigned
    bool nillable = false; // an unassigned value is written as xsi:nil
};

struct TypeInfo {
    enum class Kind { Scalar, Class, Array, Enumeration };

    Kind kind = Kind::Class;
    QString scope;     // the unit or model that registered it; empty for the built-in scalars
    QString className; // unique within the scope
    QString xmlName;
    QString xmlNamespace;

    Scalar scalar = Scalar::String;      // Kind::Scalar
    std::vector<MemberInfo> members;     // Kind::Class, in schema order
    const TypeInfo* elementOf = nullptr; // Kind::Class: the type this global element class derives from
    bool openContent = false;            // Kind::Class: the content is kept as XML, not read into members
    const TypeInfo* itemType = nullptr;  // Kind::Array
    QString itemName;                    // Kind::Array: the element name of each item
    QStringList literals;                // Kind::Enumeration
    std::function<std::unique_ptr<TRemotable>()> create; // Kind::Class: a new object of the bound class

    bool isObject() const { return kind == Kind::Class; }
    int memberIndex(QStringView name) const;
    QString describe() const; // "Protocolos {ns}" for messages
};

class RemotableTypeRegistry {
public:
    static RemotableTypeRegistry& instance();

    static const TypeInfo& scalar(Scalar kind);
    // "string", "int", "short", "byte", "long", "boolean", "double", "decimal", "dateTime", "anyType",
    // "xml"; nullptr for any other name.
    static const TypeInfo* scalarNamed(QStringView name);

    // Adds a type; throws SoapError when its scope already holds a type of that class name.
    TypeInfo& add(TypeInfo type);

    const TypeInfo* find(QStringView scope, QStringView className) const;
    // Types in registration order.
    std::vector<const TypeInfo*> types() const;
    std::vector<const TypeInfo*> typesOf(QStringView scope) const;

private:
    std::deque<TypeInfo> m_types; // stable addresses: members and operations point into it
};

} // namespace varno::soap

namespace varno::soap {

// The host part of a service or data-contract namespace, a deployment setting: the environment variable
// VARNO_SOAP_NAMESPACE_<NAME> (the name in capitals) when set, else the given default.
QString namespaceSetting(const QString& name, const QString& fallback);

} // namespace varno::soap
