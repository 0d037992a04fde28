// The runtime on its own: XML Schema values, text of simple types, and how a call fails when no SOAP
// answer comes.

#include "platform/soap/envelope.h"
#include "platform/soap/errors.h"
#include "platform/soap/remote_interface.h"
#include "soap_test_server.h"

#include <gtest/gtest.h>

namespace varno::soap {
namespace {

TEST(XmlSchemaValues, DateTimesKeepTheirOffsetAndDecimalsTheirDigits) {
    struct Case {
        const char* text;
        const char* written;
    };
    // Each offset form (none, Z, -03:00, +05:30) is written back as read, and fractional seconds
    // are cut to three digits: .1234567 becomes .123.
    for (const Case& c : {Case{"2024-05-01T10:20:30", "2024-05-01T10:20:30"},
                          Case{"2024-05-01T10:20:30Z", "2024-05-01T10:20:30Z"},
                          Case{"2024-05-01T10:20:30-03:00", "2024-05-01T10:20:30-03:00"},
                          Case{"2024-05-01T10:20:30.1234567+05:30", "2024-05-01T10:20:30.123+05:30"}})
        EXPECT_EQ(TXSDateTime::fromXml(QString::fromLatin1(c.text)).toXml(), QString::fromLatin1(c.written))
            << c.text;
    // Spaces around a decimal are dropped, but its trailing zero stays, so "-12.50" keeps two
    // decimals.
    EXPECT_EQ(TXSDecimal::fromXml(QStringLiteral(" -12.50 ")).toXml(), QStringLiteral("-12.50"));
    // A date without time, a non-ISO layout and month 13 are all refused as dateTime.
    for (const char* bad : {"2024-05-01", "01/05/2024 10:00", "2024-13-01T00:00:00"})
        EXPECT_THROW(TXSDateTime::fromXml(QString::fromLatin1(bad)), SoapError) << bad;
    // A comma separator, trailing letters, empty text and exponent notation are all refused as
    // decimal.
    for (const char* bad : {"1,5", "12a", "", "1e3"})
        EXPECT_THROW(TXSDecimal::fromXml(QString::fromLatin1(bad)), SoapError) << bad;
}

TEST(SimpleTypeText, RefusesTextOutsideTheType) {
    // The lambda returns a reference into the registry, so no TypeInfo is copied.
    const auto scalar = [](Scalar kind) -> const TypeInfo& { return RemotableTypeRegistry::scalar(kind); };
    EXPECT_EQ(scalarFromText(scalar(Scalar::Int), QStringLiteral("-7")).integer(), -7);
    // Long takes values past the 32-bit range; Int refuses 3000000000 because it exceeds
    // 2147483647.
    EXPECT_EQ(scalarFromText(scalar(Scalar::Long), QStringLiteral("9000000000")).integer(), 9000000000LL);
    EXPECT_TRUE(scalarFromText(scalar(Scalar::Boolean), QStringLiteral("true")).boolean());
    struct Bad {
        Scalar kind;
        const char* text;
    };
    for (const Bad& bad :
         {Bad{Scalar::Int, "3000000000"}, Bad{Scalar::Short, "40000"}, Bad{Scalar::Byte, "-1"},
          Bad{Scalar::Int, "12abc"}, Bad{Scalar::Boolean, "sim"}, Bad{Scalar::Double, "x"}})
        EXPECT_THROW(scalarFromText(scalar(bad.kind), QString::fromLatin1(bad.text)), SoapError) << bad.text;

    // A hand-built enumeration accepts only text equal to one of its literals.
    TypeInfo enumeration;
    enumeration.kind = TypeInfo::Kind::Enumeration;
    enumeration.xmlName = QStringLiteral("OpcaoSimNao");
    enumeration.literals = QStringList{QStringLiteral("Nao"), QStringLiteral("Sim")};
    EXPECT_EQ(scalarFromText(enumeration, QStringLiteral("Sim")).text(), QStringLiteral("Sim"));
    EXPECT_THROW(scalarFromText(enumeration, QStringLiteral("Talvez")), SoapError);
}

class FailedExchange : public ::testing::Test {
protected:
    // The fixture declares a single Echo operation: one string parameter "text", a string result
    // read from the EchoResult element, and a SOAP action built from the pattern with the
    // operation name in place of %operationName%.
    FailedExchange() {
        portType.unit = QStringLiteral("Test");
        portType.name = QStringLiteral("IEcho");
        portType.xmlNamespace = QStringLiteral("urn:echo");
        portType.soapActionPattern = QStringLiteral("urn:echo#%operationName%");
        OperationInfo echo;
        echo.name = QStringLiteral("Echo");
        echo.parameters.push_back({QStringLiteral("text"), &RemotableTypeRegistry::scalar(Scalar::String),
                                   Direction::In, QString(), false});
        echo.result = &RemotableTypeRegistry::scalar(Scalar::String);
        echo.returnElement = QStringLiteral("EchoResult");
        portType.operations.push_back(std::move(echo));
    }
    PortTypeInfo portType;
};

TEST_F(FailedExchange, AnHttpErrorWithoutFaultIsATransportErrorWithItsStatus) {
    // The 404 carries an HTML body and no SOAP fault, so the call must end as a TransportError
    // that keeps the status and quotes the body in what().
    testing::SoapTestServer server({{404, "<html>Not here</html>", "text/html"}});
    RemoteInterface remote(portType, QString::fromStdString(server.url()));
    Arguments arguments;
    arguments.push_back({QStringLiteral("text"), Value(QStringLiteral("oi"))});
    try {
        remote.invoke(u"Echo", arguments);
        FAIL() << "an HTTP 404 must not pass as a result";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.httpStatus(), 404);
        EXPECT_NE(std::string(error.what()).find("Not here"), std::string::npos) << error.what();
    }
}

TEST_F(FailedExchange, AnUnreachableEndpointIsATransportError) {
    std::string url;
    { // a port that was just free and is closed again
        // With no replies the server thread ends at once, and the destructor closes the listening
        // socket, so connecting to that URL is refused.
        testing::SoapTestServer closed({});
        url = closed.url();
    }
    RemoteInterface remote(portType, QString::fromStdString(url));
    EXPECT_THROW(remote.invoke(u"Echo", {}), TransportError);
}

TEST_F(FailedExchange, AnAnswerThatIsNotXmlIsRefusedWithWhereItBroke) {
    // A 200 status with a cut-off envelope reaches the XML parser.
    testing::SoapTestServer server({{200, "<soap:Envelope"}});
    RemoteInterface remote(portType, QString::fromStdString(server.url()));
    try {
        remote.invoke(u"Echo", {});
        FAIL();
    } catch (const TransportError&) {
        FAIL() << "a malformed answer is not a transport failure";
    } catch (const SoapError& error) {
        EXPECT_NE(std::string(error.what()).find("not well-formed"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace varno::soap
