#pragma once

// Request envelopes written from the registrations, and response envelopes read back into remotable
// objects, for document-literal (wrapped) and rpc-encoded port types; plus the bodies of the plain HTTP GET
// and POST bindings.

#include "platform/soap/invocation_registry.h"
#include "platform/soap/value.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace varno::soap {

inline constexpr const char* SoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* SoapEncodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr const char* XsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

struct Argument {
    QString name;
    Value value;
};
using Arguments = std::vector<Argument>;

struct CallResult {
    Value result;      // empty when the operation has no result or the response left it out
    Arguments outputs; // out and in/out parameters the response carried
};

// The request envelope of the call, encoded as the port type registers. Arguments may come in any order;
// they are written in the operation's parameter order, and a parameter without an argument is left out.
// Throws SoapError for an argument the operation does not take or a value that does not fit its type.
QByteArray writeRequest(const PortTypeInfo& portType, const OperationInfo& operation,
                        const Arguments& arguments);

// The response of the call read into the operation's result and output types. Throws SoapFault when the
// body is a fault, SoapError when it is not a response to the operation.
CallResult readResponse(const OperationInfo& operation, const QByteArray& body);

// The name and text of each argument in parameter order, for the plain HTTP bindings.
std::vector<std::pair<QString, QString>> plainFields(const OperationInfo& operation,
                                                     const Arguments& arguments);
// A plain HTTP binding's body: the result element itself.
CallResult readPlainResponse(const OperationInfo& operation, const QByteArray& body);

// The value of a scalar or enumeration type given as text: "12" for an int, "true" for a Boolean, an
// enumeration's literal. Throws SoapError saying what the text should look like.
Value scalarFromText(const TypeInfo& type, const QString& text);
// The value of a complex type or array from the XML of its content (the element's children).
Value valueFromXml(const TypeInfo& type, const QString& contentXml);

} // namespace varno::soap
