/*
 * Binds a registered port type to an endpoint and an HTTP client. request resolves the operation
 * and builds the HTTP request for the port type's style. invoke sends that request and reads a 2xx
 * body with the plain or the SOAP reader. A failed exchange or a non-2xx answer becomes a
 * TransportError, but a SOAP fault in the body goes through as it is.
 */
#include "platform/soap/remote_interface.h"

#include "platform/soap/errors.h"

#include <QStringList>

namespace varno::soap {

namespace {

bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

// Takes at most the first 300 bytes of the body, with runs of white space collapsed, for error
// messages; an empty result is named as such.
QString excerpt(const std::string& body) {
    QString text =
        QString::fromUtf8(body.data(), qsizetype(std::min<std::size_t>(body.size(), 300))).simplified();
    return text.isEmpty() ? QStringLiteral("(empty body)") : text;
}

} // namespace

RemoteInterface::RemoteInterface(const PortTypeInfo& portType, QString endpoint, http::Options options)
    : m_portType(&portType), m_endpoint(std::move(endpoint)), m_client(std::move(options)) {
    // An endpoint made only of spaces is refused here, before any request is built.
    if (m_endpoint.trimmed().isEmpty())
        throw SoapError(QStringLiteral("%1 of %2 needs an endpoint: give the service's address (URL)")
                            .arg(portType.name, portType.unit));
}

const OperationInfo& RemoteInterface::operationNamed(QStringView name) const {
    if (const OperationInfo* operation = m_portType->operation(name))
        return *operation;
    throw SoapError(QStringLiteral("%1 has no operation '%2'").arg(m_portType->name, name.toString()));
}

http::Request RemoteInterface::request(QStringView operationName, const Arguments& arguments) const {
    const OperationInfo& operation = operationNamed(operationName);
    http::Request request;
    // The plain HTTP styles address each operation as a path below the endpoint: the endpoint, a
    // slash, then the operation's name.
    const std::string operationUrl = (m_endpoint + u'/' + operation.name).toStdString();
    switch (m_portType->style) {
    case InvokeStyle::HttpGet: {
        std::vector<std::pair<std::string, std::string>> fields;
        for (const auto& [name, text] : plainFields(operation, arguments))
            fields.emplace_back(name.toStdString(), text.toStdString());
        request.method = "GET";
        // With no fields, the URL gets no question mark.
        request.url = operationUrl + (fields.empty() ? "" : "?" + http::formEncode(fields));
        return request;
    }
    case InvokeStyle::HttpPost: {
        std::vector<std::pair<std::string, std::string>> fields;
        for (const auto& [name, text] : plainFields(operation, arguments))
            fields.emplace_back(name.toStdString(), text.toStdString());
        request.method = "POST";
        request.url = operationUrl;
        request.contentType = "application/x-www-form-urlencoded";
        request.body = http::formEncode(fields);
        return request;
    }
    case InvokeStyle::RpcEncoded:
    case InvokeStyle::DocumentLiteral:
        break;
    }
    // The SOAP styles post to the endpoint itself; an empty encoding falls back to utf-8 in the
    // content type.
    const QString encoding = m_portType->encoding.isEmpty() ? QStringLiteral("utf-8") : m_portType->encoding;
    request.method = "POST";
    request.url = m_endpoint.toStdString();
    request.contentType = "text/xml; charset=" + encoding.toStdString();
    // The action goes in double quotes; an empty action pattern still sends the header, with an
    // empty quoted string.
    request.headers.add("SOAPAction", '"' + m_portType->soapAction(operation).toStdString() + '"');
    request.body = writeRequest(*m_portType, operation, arguments).toStdString();
    return request;
}

CallResult RemoteInterface::invoke(QStringView operationName, const Arguments& arguments) {
    const OperationInfo& operation = operationNamed(operationName);
    // request looks the operation up again; both lookups throw SoapError for an unknown name
    // before anything is sent.
    const http::Request outgoing = request(operationName, arguments);
    http::Response response;
    try {
        response = m_client.send(outgoing);
    } catch (const http::Error& error) {
        // The message names the operation, the URL and the client's own message.
        throw TransportError(
            QStringLiteral("%1 could not reach %2: %3")
                .arg(operation.name, QString::fromStdString(outgoing.url), QString::fromUtf8(error.what())));
    }
    const QByteArray body = QByteArray::fromStdString(response.body);
    const bool plain =
        m_portType->style == InvokeStyle::HttpGet || m_portType->style == InvokeStyle::HttpPost;
    if (isSuccess(response.status))
        return plain ? readPlainResponse(operation, body) : readResponse(operation, body);
    // The body is parsed only to find a fault. A SoapFault propagates, while any other parse error
    // is dropped so that the HTTP status is reported instead.
    if (!plain) {
        // A fault comes with status 500; any other answer that holds one is read the same way.
        try {
            readResponse(operation, body);
        } catch (const SoapFault&) {
            throw;
        } catch (const SoapError&) {
        }
    }
    // Reached for every non-2xx answer of the plain styles and for SOAP answers without a readable
    // fault; the status goes along with the message.
    throw TransportError(QStringLiteral("%1: the server at %2 answered HTTP %3 %4: %5")
                             .arg(operation.name, QString::fromStdString(response.url))
                             .arg(response.status)
                             .arg(QString::fromStdString(response.statusText), excerpt(response.body)),
                         response.status);
}

RemoteInterface remoteInterface(QStringView unit, QStringView portType, QString endpoint) {
    if (const PortTypeInfo* registered = InvocationRegistry::instance().find(unit, portType))
        return RemoteInterface(*registered, std::move(endpoint));
    // On a miss, the message lists every registered port type as unit/name, or "none".
    QStringList known;
    for (const PortTypeInfo* candidate : InvocationRegistry::instance().portTypes())
        known << candidate->unit + u'/' + candidate->name;
    throw SoapError(QStringLiteral("no port type %1 is registered in unit %2 (registered: %3)")
                        .arg(portType.toString(), unit.toString(),
                             known.isEmpty() ? QStringLiteral("none") : known.join(u", ")));
}

} // namespace varno::soap
