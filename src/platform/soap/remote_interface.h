#pragma once

// The HTTP remote interface: a port type's registration bound to an endpoint. Calling an operation writes
// the request from the registrations, posts it with the operation's SOAP action through the project's HTTP
// client, and turns the answer into the result, or raises the fault or the transport error.

#include "platform/http/http_client.h"
#include "platform/soap/envelope.h"
#include "platform/soap/invocation_registry.h"

#include <QString>

namespace varno::soap {

class RemoteInterface {
public:
    // Throws SoapError when the endpoint is empty.
    RemoteInterface(const PortTypeInfo& portType, QString endpoint, http::Options options = {});

    const PortTypeInfo& portType() const { return *m_portType; }
    const QString& endpoint() const { return m_endpoint; }
    // Proxy, time-outs, client certificate and trusted authorities of the exchanges.
    http::Options& httpOptions() { return m_client.options(); }

    // The HTTP request a call sends, without sending it. Throws SoapError for an unknown operation or
    // argument, or a value that does not fit its parameter.
    http::Request request(QStringView operation, const Arguments& arguments) const;

    // Sends the call and reads its answer. Throws SoapFault, TransportError or SoapError.
    CallResult invoke(QStringView operation, const Arguments& arguments);

private:
    const OperationInfo& operationNamed(QStringView name) const;

    const PortTypeInfo* m_portType;
    QString m_endpoint;
    http::Client m_client;
};

// The remote interface of a registered port type at an endpoint: the proxy factory every binding's typed
// proxies go through. Throws SoapError naming the registered units when the port type is not registered.
RemoteInterface remoteInterface(QStringView unit, QStringView portType, QString endpoint);

} // namespace varno::soap
