#pragma once

// The invocation registry: every port type a binding offers, with its namespace, message encoding, SOAP
// action pattern and invoke style, and each operation with its parameters in order, its result and, for
// document-literal services, the return element and the namespaces and nillable flags of its parts.
// Bindings fill it once at module load; it is read-only afterwards.

#include "platform/soap/type_registry.h"

#include <QString>

#include <deque>
#include <vector>

namespace varno::soap {

enum class InvokeStyle {
    RpcEncoded,      // SOAP rpc style with SOAP encoding
    DocumentLiteral, // SOAP document-literal, wrapped
    HttpGet,         // plain HTTP GET: parameters in the query, the result element as the body
    HttpPost,        // plain HTTP POST: parameters as a form, the result element as the body
};

enum class Direction { In, InOut, Out };

struct ParameterInfo {
    QString name;
    const TypeInfo* type = nullptr;
    Direction direction = Direction::In;
    QString typeNamespace; // the namespace of the parameter's type, for complex types
    bool nillable = false;
};

struct OperationInfo {
    QString name;
    std::vector<ParameterInfo> parameters;
    const TypeInfo* result = nullptr; // nullptr: the operation returns nothing
    QString returnElement;            // document-literal: the operation's name followed by "Result"
    bool resultOptional = false;
    bool resultNillable = false;
    QString resultNamespace;

    const ParameterInfo* parameter(QStringView name) const;
};

struct PortTypeInfo {
    QString unit;              // the binding unit that registered it, e.g. "WS_CEP"
    QString name;              // e.g. "ISDMCep"
    QString xmlNamespace;      // the service namespace
    QString encoding;          // "utf-8", "UTF-8", "ISO-8859-1", or empty for the default (UTF-8)
    QString soapActionPattern; // "%operationName%" stands for the operation's name; empty: no action
    InvokeStyle style = InvokeStyle::DocumentLiteral;
    std::vector<OperationInfo> operations; // in the service's order

    const OperationInfo* operation(QStringView name) const;
    QString soapAction(const OperationInfo& operation) const;
};

class InvocationRegistry {
public:
    static InvocationRegistry& instance();

    // Adds a port type; throws SoapError when the unit already registered one of that name.
    const PortTypeInfo& add(PortTypeInfo portType);

    const PortTypeInfo* find(QStringView unit, QStringView portType) const;
    // Port types in registration order.
    std::vector<const PortTypeInfo*> portTypes() const;

private:
    std::deque<PortTypeInfo> m_portTypes;
};

} // namespace varno::soap
