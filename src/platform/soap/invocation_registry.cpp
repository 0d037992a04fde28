/*
 * Keeps the port types that bindings register in one InvocationRegistry singleton. Port types,
 * their operations and their parameters are found by linear search on the name, and each lookup
 * returns a pointer into the stored data, or nullptr when nothing matches.
 */
#include "platform/soap/invocation_registry.h"

#include "platform/soap/errors.h"

namespace varno::soap {

const ParameterInfo* OperationInfo::parameter(QStringView name) const {
    for (const auto& parameter : parameters)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

const OperationInfo* PortTypeInfo::operation(QStringView name) const {
    for (const auto& operation : operations)
        if (operation.name == name)
            return &operation;
    return nullptr;
}

// Every occurrence of the placeholder is replaced, so the pattern "urn:svc#%operationName%" gives
// "urn:svc#Echo" for the operation Echo; an empty pattern gives an empty action.
QString PortTypeInfo::soapAction(const OperationInfo& operation) const {
    QString action = soapActionPattern;
    return action.replace(QStringLiteral("%operationName%"), operation.name);
}

InvocationRegistry& InvocationRegistry::instance() {
    static InvocationRegistry registry;
    return registry;
}

const PortTypeInfo& InvocationRegistry::add(PortTypeInfo portType) {
    if (find(portType.unit, portType.name))
        throw SoapError(
            QStringLiteral("the port type %1 is registered twice in %2").arg(portType.name, portType.unit));
    // A deque keeps earlier elements in place on emplace_back, so the returned reference and the
    // pointers from find and portTypes stay valid.
    return m_portTypes.emplace_back(std::move(portType));
}

const PortTypeInfo* InvocationRegistry::find(QStringView unit, QStringView portType) const {
    for (const auto& candidate : m_portTypes)
        if (candidate.unit == unit && candidate.name == portType)
            return &candidate;
    return nullptr;
}

std::vector<const PortTypeInfo*> InvocationRegistry::portTypes() const {
    std::vector<const PortTypeInfo*> all;
    for (const auto& portType : m_portTypes)
        all.push_back(&portType);
    return all;
}

} // namespace varno::soap
