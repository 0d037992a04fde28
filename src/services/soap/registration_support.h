#pragma once

// What the generated bindings use to register their types: declare a type before its elements are known,
// find a registered one, and make the unnamed array type of an element written as a wrapper of items.

#include "platform/soap/errors.h"
#include "platform/soap/remotable.h"
#include "platform/soap/type_registry.h"

namespace varno::services::registration {

using soap::TypeInfo;

inline const TypeInfo* registered(QStringView scope, QStringView className) {
    if (const TypeInfo* type = soap::RemotableTypeRegistry::instance().find(scope, className))
        return type;
    throw soap::SoapError(QStringLiteral("the type %1 of %2 is not registered").arg(className, scope));
}

inline const TypeInfo* scalar(QStringView name) {
    return soap::RemotableTypeRegistry::scalarNamed(name);
}

inline void declare(TypeInfo::Kind kind, const QString& scope, QStringView className, QStringView xmlName,
                    const QString& xmlNamespace,
                    std::function<std::unique_ptr<soap::TRemotable>()> create = {}) {
    TypeInfo type;
    type.kind = kind;
    type.scope = scope;
    type.className = className.toString();
    type.xmlName = xmlName.toString();
    type.xmlNamespace = xmlNamespace;
    type.create = std::move(create);
    soap::RemotableTypeRegistry::instance().add(std::move(type));
}

// The array of an element that has no named array type: items named itemName, in the namespace of the
// type that holds the element.
inline const TypeInfo* anonymousArray(const TypeInfo* itemType, const QString& itemName,
                                      const QString& xmlNamespace) {
    static int count = 0;
    TypeInfo type;
    type.kind = TypeInfo::Kind::Array;
    type.scope = QStringLiteral("(elements)");
    type.className = QStringLiteral("ArrayOf%1#%2").arg(itemName).arg(++count);
    type.xmlName = QStringLiteral("ArrayOf") + itemName;
    type.xmlNamespace = xmlNamespace;
    type.itemType = itemType;
    type.itemName = itemName;
    return &soap::RemotableTypeRegistry::instance().add(std::move(type));
}

// The registration of a bound class, or a clear error when an object is made before the bindings are
// registered.
inline const TypeInfo& requireRegistered(const TypeInfo* type, QStringView className) {
    if (!type)
        throw soap::SoapError(QStringLiteral("%1 is used before the SOAP bindings are registered "
                                             "(varno::services::registerBindings)")
                                  .arg(className));
    return *type;
}

} // namespace varno::services::registration
