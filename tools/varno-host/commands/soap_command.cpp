// varno-host soap: for people who integrate the SOAP services. Lists every operation of the registered
// bindings and shows (or sends) the request of one call, reading the same registries the module fills at
// load.

#include "commands.h"

#include "arguments.h"
#include "platform/soap/envelope.h"
#include "platform/soap/errors.h"
#include "platform/soap/remotable.h"
#include "platform/soap/remote_interface.h"
#include "services/soap/bindings.h"

#include <QStringList>

#include <cstdio>
#include <string>

namespace varno::host {

namespace {

using soap::InvocationRegistry;
using soap::TypeInfo;
using soap::Value;

// Printed on stdout with exit 0 for --help or -h, and on stderr with exit 2 when no action is
// given.
constexpr const char* SoapUsage = R"(usage: varno-host soap operations
       varno-host soap request UNIT PORT-TYPE OPERATION [PARAMETER=VALUE ...] [--endpoint URL]

  operations   one line per operation of every registered binding, in registration order:
               UNIT<TAB>PORT-TYPE<TAB>OPERATION<TAB>SOAP-ACTION
  request      prints the request the binding would send for that call, without sending it.
               Parameters are written in the operation's order; a simple parameter takes its text
               (12, true, 2024-05-01T10:00:00, a literal of an enumeration), a complex one the XML of
               its elements (protocolo='<protocoloIntegracaoCarga>7</protocoloIntegracaoCarga>').
      --endpoint URL   send the request to URL instead and print the response or the fault
)";

// Writes UTF-8 through C stdio, the same stdout that the printf and fwrite calls in
// showOrSendRequest use, so their output stays in order.
void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
}

// One pass over the registry in registration order returns the first port type matching both unit
// and name. On the way it gathers every unit and the port types of the requested unit, so the
// error can list units when the unit is unknown, or the unit's port types when only the name is
// wrong.
const soap::PortTypeInfo& portTypeNamed(const QString& unit, const QString& name) {
    QStringList units;
    QStringList portTypes;
    for (const auto* portType : InvocationRegistry::instance().portTypes()) {
        if (!units.contains(portType->unit))
            units << portType->unit;
        if (portType->unit == unit) {
            if (portType->name == name)
                return *portType;
            portTypes << portType->name;
        }
    }
    if (!units.contains(unit))
        throw UsageError(
            QStringLiteral("no binding unit '%1' (units: %2)").arg(unit, units.join(u", ")).toStdString());
    throw UsageError(QStringLiteral("unit %1 has no port type '%2' (its port types: %3)")
                         .arg(unit, name, portTypes.join(u", "))
                         .toStdString());
}

// A null result from PortTypeInfo::operation becomes a UsageError that points to the operations
// listing.
const soap::OperationInfo& operationNamed(const soap::PortTypeInfo& portType, const QString& name) {
    if (const auto* operation = portType.operation(name))
        return *operation;
    throw UsageError(QStringLiteral("%1 has no operation '%2' (see varno-host soap operations)")
                         .arg(portType.name, name)
                         .toStdString());
}

// Each text is split at its first '=': "a=b=c" gives parameter a with value "b=c". indexOf returns
// -1 without '=' and 0 for "=x", so equals <= 0 rejects both a missing separator and an empty
// name. Out parameters cannot be given; the error lists every parameter whose direction is not
// Out, or "none".
soap::Arguments argumentsFrom(const soap::OperationInfo& operation, const std::vector<std::string>& texts) {
    soap::Arguments arguments;
    for (const auto& text : texts) {
        const QString pair = QString::fromStdString(text);
        const int equals = pair.indexOf(u'=');
        if (equals <= 0)
            throw UsageError("'" + text + "' is not PARAMETER=VALUE");
        const QString name = pair.left(equals);
        const QString value = pair.mid(equals + 1);
        const soap::ParameterInfo* parameter = operation.parameter(name);
        if (!parameter || parameter->direction == soap::Direction::Out) {
            QStringList names;
            for (const auto& known : operation.parameters)
                if (known.direction != soap::Direction::Out)
                    names << known.name;
            throw UsageError(
                QStringLiteral("%1 takes no parameter '%2' (its parameters: %3)")
                    .arg(operation.name, name, names.isEmpty() ? QStringLiteral("none") : names.join(u", "))
                    .toStdString());
        }
        const TypeInfo& type = *parameter->type;
        // Scalars and enumerations are read from plain text, every other kind from XML of its
        // elements; a SoapError from either becomes a UsageError naming the parameter, so it is
        // reported as a command-line mistake.
        const bool simple = type.kind == TypeInfo::Kind::Scalar || type.kind == TypeInfo::Kind::Enumeration;
        try {
            arguments.push_back(
                {name, simple ? soap::scalarFromText(type, value) : soap::valueFromXml(type, value)});
        } catch (const soap::SoapError& error) {
            throw UsageError(
                QStringLiteral("parameter %1: %2").arg(name, QString::fromUtf8(error.what())).toStdString());
        }
    }
    return arguments;
}

QString scalarText(const Value& value) {
    return std::visit(
        [](const auto& held) -> QString {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, QString>)
                return held;
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(held);
            else if constexpr (std::is_same_v<T, bool>)
                return held ? QStringLiteral("true") : QStringLiteral("false");
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(held, 'g', QLocale::FloatingPointShortest);
            else if constexpr (std::is_same_v<T, soap::TXSDecimal> || std::is_same_v<T, soap::TXSDateTime>)
                return held.toXml();
            else if constexpr (std::is_same_v<T, soap::XmlContent>)
                return held.xml;
            else
                return QStringLiteral("(empty)");
        },
        value.data());
}

// The value as an indented tree: one line per element, arrays item by item, kept XML as it came.
void printValue(const QString& name, const Value& value, int depth) {
    // Two spaces per level: depth 2 indents by four.
    const QString indent(depth * 2, u' ');
    // An array prints its count, then each item named "-" one level deeper; an array of two
    // strings at depth 0 prints "name: 2 item(s)" followed by two lines "  - = text".
    if (value.isArray()) {
        print(QStringLiteral("%1%2: %3 item(s)\n").arg(indent, name).arg(value.array().size()));
        for (const auto& item : value.array())
            printValue(QStringLiteral("-"), item, depth + 1);
        return;
    }
    // Anything neither array nor object is a single "name = text" line.
    if (!value.isObject()) {
        print(QStringLiteral("%1%2 = %3\n").arg(indent, name, scalarText(value)));
        return;
    }
    const soap::TRemotable* object = value.object();
    print(QStringLiteral("%1%2 (%3)\n").arg(indent, name, object->typeInfo().xmlName));
    const auto& members = object->typeInfo().members;
    // Only members marked as specified are printed, in the type's member order; elements the type
    // did not know follow as kept XML, one level deeper.
    for (std::size_t i = 0; i < members.size(); ++i)
        if (object->isSpecified(int(i)))
            printValue(members[i].name, object->get(int(i)), depth + 1);
    for (const auto& xml : object->unknownElements())
        print(QStringLiteral("%1  (kept) %2\n").arg(indent, xml));
}

// Tab-separated so the listing can be cut by column; it always returns 0, even with no bindings
// registered.
int listOperations() {
    for (const auto* portType : InvocationRegistry::instance().portTypes())
        for (const auto& operation : portType->operations)
            print(QStringLiteral("%1\t%2\t%3\t%4\n")
                      .arg(portType->unit, portType->name, operation.name, portType->soapAction(operation)));
    return 0;
}

// --endpoint and the positionals are taken first so expectEmpty can reject leftover options before
// any lookup. positionals[0] is "request" itself, hence the check for four and the parameters
// starting at index 4.
int showOrSendRequest(Arguments& arguments) {
    const auto endpoint = arguments.takeValue("--endpoint");
    const auto positionals = arguments.takePositionals();
    arguments.expectEmpty();
    if (positionals.size() < 4)
        throw UsageError("soap request needs UNIT PORT-TYPE OPERATION (see varno-host soap --help)");
    const auto& portType =
        portTypeNamed(QString::fromStdString(positionals[1]), QString::fromStdString(positionals[2]));
    const auto& operation = operationNamed(portType, QString::fromStdString(positionals[3]));
    const soap::Arguments callArguments =
        argumentsFrom(operation, std::vector<std::string>(positionals.begin() + 4, positionals.end()));

    // Without --endpoint nothing is sent: the request is built against the placeholder address
    // "ENDPOINT", so that word appears where the real address would.
    if (!endpoint) {
        // The request as the proxy builds it; the plain HTTP bindings show their address and form.
        const http::Request request = soap::RemoteInterface(portType, QStringLiteral("ENDPOINT"))
                                          .request(operation.name, callArguments);
        // HttpGet prints only the URL, HttpPost the URL and form body; every other style writes
        // the raw body with fwrite, which copies its exact bytes and adds no newline.
        if (portType.style == soap::InvokeStyle::HttpGet)
            std::printf("GET %s\n", request.url.c_str());
        else if (portType.style == soap::InvokeStyle::HttpPost)
            std::printf("POST %s\n\n%s\n", request.url.c_str(), request.body.c_str());
        else
            std::fwrite(request.body.data(), 1, request.body.size(), stdout);
        return 0;
    }
    soap::RemoteInterface remote(portType, QString::fromStdString(*endpoint));
    try {
        // Only a SoapFault is caught here; any other exception from invoke leaves this function.
        soap::CallResult call = remote.invoke(operation.name, callArguments);
        // An operation without a result prints "done"; otherwise the result is printed under its
        // return element name, or "return" when that name is empty.
        if (!operation.result)
            print(QStringLiteral("%1: done (no result)\n").arg(operation.name));
        else
            printValue(operation.returnElement.isEmpty() ? QStringLiteral("return") : operation.returnElement,
                       call.result, 0);
        // Output parameters follow the result, each as its own tree at depth 0.
        for (const auto& output : call.outputs)
            printValue(output.name, output.value, 0);
    } catch (const soap::SoapFault& fault) {
        std::fprintf(stderr, "varno-host: %s\n", fault.what());
        if (!fault.detail().isEmpty())
            std::fprintf(stderr, "detail: %s\n", fault.detail().toUtf8().constData());
        // A fault prints its message and, when present, its detail on stderr, and the command
        // exits 1.
        return 1;
    }
    return 0;
}

} // namespace

int runSoapCommand(int argc, char** argv) {
    Arguments arguments(argc, argv, 1);
    // The help flags are looked for among all arguments; with no action the usage goes to stderr
    // and the exit code is 2.
    if (arguments.takeFlag("--help") || arguments.takeFlag("-h") || argc < 2) {
        std::fputs(SoapUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    // Bindings are registered only after help is handled, and before either action, since both
    // read the registry.
    services::registerBindings();
    const std::string action = argv[1];
    if (action == "operations") {
        arguments.takePositionals();
        arguments.expectEmpty();
        return listOperations();
    }
    if (action == "request")
        return showOrSendRequest(arguments);
    // An unknown action is thrown as a UsageError rather than printed here.
    throw UsageError("unknown soap action '" + action +
                     "' (operations or request; see varno-host soap --help)");
}

} // namespace varno::host
