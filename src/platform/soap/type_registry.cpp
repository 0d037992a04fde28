/*
 * Builds the built-in scalar types once and keeps the registry of bound types. scalar returns a
 * scalar by its enum value, and scalarNamed maps binding aliases to those scalars. The registry
 * singleton stores added types in a deque, refuses a class name already used in the same scope,
 * and looks types up linearly by scope and class name.
 */
#include "platform/soap/type_registry.h"

#include "platform/soap/errors.h"

#include <array>

namespace varno::soap {

namespace {

// Entries follow the order of the Scalar enum, because scalar indexes the built list by the enum's
// value; Xml shares the XML name anyType with AnyType.
constexpr std::array<std::pair<Scalar, const char*>, 11> ScalarNames{{
    {Scalar::String, "string"},
    {Scalar::Int, "int"},
    {Scalar::Short, "short"},
    {Scalar::Byte, "unsignedByte"},
    {Scalar::Long, "long"},
    {Scalar::Boolean, "boolean"},
    {Scalar::Double, "double"},
    {Scalar::Decimal, "decimal"},
    {Scalar::DateTime, "dateTime"},
    {Scalar::AnyType, "anyType"},
    {Scalar::Xml, "anyType"},
}};

const char* const XsdNamespace = "http://www.w3.org/2001/XMLSchema";

std::vector<TypeInfo> makeScalars() {
    std::vector<TypeInfo> scalars;
    for (const auto& [kind, name] : ScalarNames) {
        TypeInfo type;
        type.kind = TypeInfo::Kind::Scalar;
        type.scalar = kind;
        type.className = QString::fromLatin1(name);
        type.xmlName = QString::fromLatin1(name);
        // Scalars live outside the registry's storage, with an empty scope, so find and types
        // never return them.
        type.xmlNamespace = QString::fromLatin1(XsdNamespace);
        scalars.push_back(std::move(type));
    }
    return scalars;
}

} // namespace

// Returns -1 when no member has the name; names are compared exactly.
int TypeInfo::memberIndex(QStringView name) const {
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].name == name)
            return int(i);
    return -1;
}

QString TypeInfo::describe() const {
    return xmlNamespace.isEmpty() ? xmlName : QStringLiteral("%1 {%2}").arg(xmlName, xmlNamespace);
}

RemotableTypeRegistry& RemotableTypeRegistry::instance() {
    static RemotableTypeRegistry registry;
    return registry;
}

const TypeInfo& RemotableTypeRegistry::scalar(Scalar kind) {
    // Built on first use. The index is the enum's ordinal, so Scalar::Long reads the fifth entry.
    static const std::vector<TypeInfo> scalars = makeScalars();
    return scalars.at(std::size_t(kind));
}

const TypeInfo* RemotableTypeRegistry::scalarNamed(QStringView name) {
    static const std::array<std::pair<const char*, Scalar>, 11> aliases{{
        {"string", Scalar::String},
        {"int", Scalar::Int},
        {"short", Scalar::Short},
        {"byte", Scalar::Byte},
        {"long", Scalar::Long},
        {"boolean", Scalar::Boolean},
        {"double", Scalar::Double},
        {"decimal", Scalar::Decimal},
        {"dateTime", Scalar::DateTime},
        {"anyType", Scalar::AnyType},
        {"xml", Scalar::Xml},
    }};
    // Aliases are not always the XML names: "byte" gives the scalar named unsignedByte, and "xml"
    // the one named anyType.
    for (const auto& [alias, kind] : aliases)
        if (name == QLatin1StringView(alias))
            return &scalar(kind);
    return nullptr;
}

TypeInfo& RemotableTypeRegistry::add(TypeInfo type) {
    if (find(type.scope, type.className))
        throw SoapError(
            QStringLiteral("the type %1 is registered twice in %2").arg(type.className, type.scope));
    // The deque keeps earlier types in place, so the returned reference and any pointers held by
    // members stay valid.
    return m_types.emplace_back(std::move(type));
}

const TypeInfo* RemotableTypeRegistry::find(QStringView scope, QStringView className) const {
    for (const auto& type : m_types)
        if (type.className == className && type.scope == scope)
            return &type;
    return nullptr;
}

std::vector<const TypeInfo*> RemotableTypeRegistry::types() const {
    std::vector<const TypeInfo*> all;
    for (const auto& type : m_types)
        all.push_back(&type);
    return all;
}

std::vector<const TypeInfo*> RemotableTypeRegistry::typesOf(QStringView scope) const {
    std::vector<const TypeInfo*> found;
    for (const auto& type : m_types)
        if (type.scope == scope)
            found.push_back(&type);
    return found;
}

} // namespace varno::soap

namespace varno::soap {

// For the name "cep" the variable is VARNO_SOAP_NAMESPACE_CEP; an unset or empty variable gives
// the fallback.
QString namespaceSetting(const QString& name, const QString& fallback) {
    const QByteArray variable = "VARNO_SOAP_NAMESPACE_" + name.toUpper().toLatin1();
    const QString value = qEnvironmentVariable(variable.constData());
    return value.isEmpty() ? fallback : value;
}

} // namespace varno::soap
