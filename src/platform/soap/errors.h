#pragma once

// What a SOAP call raises: a fault the service answered with, a failed exchange, or a message or value
// this runtime cannot turn into the registered types.

#include <QString>

#include <stdexcept>

namespace varno::soap {

// A message or value that does not fit the registrations (bad text for a type, unknown operation,
// malformed envelope).
class SoapError : public std::runtime_error {
public:
    explicit SoapError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The service answered with a SOAP fault.
class SoapFault : public SoapError {
public:
    SoapFault(QString code, QString text, QString detail)
        : SoapError(QStringLiteral("SOAP fault %1: %2").arg(code, text)), m_code(std::move(code)),
          m_text(std::move(text)), m_detail(std::move(detail)) {}

    const QString& faultCode() const { return m_code; }
    const QString& faultString() const { return m_text; }
    const QString& detail() const { return m_detail; } // the detail element's XML, empty when absent

private:
    QString m_code;
    QString m_text;
    QString m_detail;
};

// The request did not get a SOAP answer: the connection failed, or the server answered with an HTTP
// error and no fault.
class TransportError : public SoapError {
public:
    TransportError(const QString& message, int httpStatus = 0) : SoapError(message), m_status(httpStatus) {}
    int httpStatus() const { return m_status; } // 0 when no answer came

private:
    int m_status;
};

} // namespace varno::soap
