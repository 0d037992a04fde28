/*
 * Turns registered operation and type descriptions into SOAP request bytes and turns response XML
 * back into Values. RequestWriter streams the envelope with QXmlStreamWriter. In document-literal
 * style it writes default namespaces; in rpc-encoded style it writes ns prefixes and xsi:type
 * attributes. writeRequest first checks the argument names, then writes the envelope, then encodes
 * it. readResponse parses the response with namespace-aware QDom, raises a SoapFault when the body
 * is a fault, and uses ResponseReader to map the wrapper's children onto outputs and the result.
 * scalarToText and parseScalar convert simple values in both directions, and the plain HTTP
 * helpers reuse them.
 */
#include "platform/soap/envelope.h"

#include "platform/soap/errors.h"
#include "platform/soap/remotable.h"

#include <QDomDocument>
#include <QStringEncoder>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>
#include <map>
#include <set>

namespace varno::soap {

namespace {

const QString EnvelopeNs = QString::fromLatin1(SoapEnvelopeNamespace);
// Requests are always written in the SOAP 1.1 namespace. The 1.2 namespace is only recognised when
// reading envelopes and faults.
const QString Soap12EnvelopeNs = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString XsiNs = QString::fromLatin1(XsiNamespace);
const QString XsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString EncodingNs = QString::fromLatin1(SoapEncodingNamespace);

// ---------------------------------------------------------------------------------------------------
// Scalars as text

QString integerRangeName(Scalar kind) {
    // Used only in error messages. Long, and any other kind, falls to the 64-bit wording.
    switch (kind) {
    case Scalar::Short:
        return QStringLiteral("a 16-bit integer (-32768 to 32767)");
    case Scalar::Byte:
        return QStringLiteral("a byte (0 to 255)");
    case Scalar::Int:
        return QStringLiteral("a 32-bit integer");
    default:
        return QStringLiteral("a 64-bit integer");
    }
}

// Long always fits because the value is already a qint64. For example, Byte refuses 256 and -1,
// and Short refuses -32769.
bool fitsRange(Scalar kind, qint64 number) {
    switch (kind) {
    case Scalar::Short:
        return number >= std::numeric_limits<qint16>::min() && number <= std::numeric_limits<qint16>::max();
    case Scalar::Byte:
        return number >= 0 && number <= 255;
    case Scalar::Int:
        return number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    default:
        return true;
    }
}

// For an enumeration, an empty value takes the first literal: with literals {"A","B"} it writes
// "A". Text outside the list throws, and the message names every literal. An enumeration without
// literals accepts any text.
QString scalarToText(const TypeInfo& type, const Value& value, const QString& element) {
    if (type.kind == TypeInfo::Kind::Enumeration) {
        const QString literal =
            value.isEmpty() && !type.literals.isEmpty() ? type.literals.first() : value.text();
        if (!type.literals.isEmpty() && !type.literals.contains(literal))
            throw SoapError(QStringLiteral("'%1' is not a value of %2 (element %3); its values: %4")
                                .arg(literal, type.xmlName, element, type.literals.join(u", ")));
        return literal;
    }
    switch (type.scalar) {
    case Scalar::String:
    case Scalar::AnyType:
        return value.text();
    case Scalar::Int:
    case Scalar::Short:
    case Scalar::Byte:
    case Scalar::Long: {
        const qint64 number = value.integer();
        // The range is checked before formatting. For example, a Byte element given 300 throws
        // "element x takes a byte (0 to 255); 300 is out of range".
        if (!fitsRange(type.scalar, number))
            throw SoapError(QStringLiteral("element %1 takes %2; %3 is out of range")
                                .arg(element, integerRangeName(type.scalar))
                                .arg(number));
        return QString::number(number);
    }
    case Scalar::Boolean:
        return value.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case Scalar::Double:
        // The shortest form that reads back to the same double, so 0.1 is written as "0.1", not as
        // seventeen digits.
        return QString::number(value.number(), 'g', QLocale::FloatingPointShortest);
    case Scalar::Decimal:
        return value.decimal().toXml();
    case Scalar::DateTime:
        return value.dateTime().toXml();
    case Scalar::Xml:
        return value.text();
    }
    return {};
}

Value parseScalar(const TypeInfo& type, const QString& raw, const QString& element) {
    // Enumeration text is only trimmed here. Whether it is one of the literals is checked by
    // scalarToText.
    if (type.kind == TypeInfo::Kind::Enumeration)
        return Value(raw.trimmed());
    // String and AnyType keep their whitespace as sent. Every other kind, Xml included, is trimmed
    // before parsing.
    const QString text =
        type.scalar == Scalar::String || type.scalar == Scalar::AnyType ? raw : raw.trimmed();
    auto refuse = [&](const QString& expected) {
        return SoapError(QStringLiteral("element %1: '%2' is not %3").arg(element, raw, expected));
    };
    switch (type.scalar) {
    case Scalar::String:
    case Scalar::AnyType:
    case Scalar::Xml:
        return Value(text);
    case Scalar::Int:
    case Scalar::Short:
    case Scalar::Byte:
    case Scalar::Long: {
        bool ok = false;
        // toLongLong fails on text such as "12.0" or "", and those are refused just like values
        // out of range.
        const qint64 number = text.toLongLong(&ok);
        if (!ok || !fitsRange(type.scalar, number))
            throw refuse(integerRangeName(type.scalar));
        return Value(number);
    }
    case Scalar::Boolean:
        // The comparison is case-sensitive: "true", "1", "false" and "0" are accepted, and "TRUE"
        // is refused.
        if (text == u"true" || text == u"1")
            return Value(true);
        if (text == u"false" || text == u"0")
            return Value(false);
        throw refuse(QStringLiteral("a Boolean (true or false)"));
    case Scalar::Double: {
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            throw refuse(QStringLiteral("a number such as 12.5"));
        return Value(number);
    }
    case Scalar::Decimal:
        return Value(TXSDecimal::fromXml(text));
    case Scalar::DateTime:
        return Value(TXSDateTime::fromXml(text));
    }
    return {};
}

// Characters an 8-bit encoding cannot carry become character references; they only occur in text and
// attribute values, where a reference means the same character.
QByteArray encodeDocument(const QString& xml, const QString& encoding) {
    // Only an ISO-8859-1 name, in any letter case, gets Latin-1 bytes. For every other encoding
    // name the document is sent as UTF-8 bytes.
    if (encoding.compare(u"ISO-8859-1", Qt::CaseInsensitive) != 0)
        return xml.toUtf8();
    QString safe;
    safe.reserve(xml.size());
    // toUcs4 joins surrogate pairs, so a character outside the BMP becomes one reference. For
    // example, U+20AC becomes "&#8364;".
    for (const char32_t codePoint : xml.toUcs4()) {
        if (codePoint <= 0xFF)
            safe.append(QChar(char16_t(codePoint)));
        else
            safe.append(QStringLiteral("&#%1;").arg(quint32(codePoint)));
    }
    return safe.toLatin1();
}

// ---------------------------------------------------------------------------------------------------
// Writing

class RequestWriter {
public:
    RequestWriter(const PortTypeInfo& portType, QString* out)
        : m_portType(portType), m_rpc(portType.style == InvokeStyle::RpcEncoded), m_writer(out) {
        m_writer.setAutoFormatting(true);
        m_writer.setAutoFormattingIndent(1);
    }

    void write(const OperationInfo& operation, const Arguments& arguments) {
        // The prefixes are written literally, and the namespace declarations are plain attributes.
        // The writer's own namespace handling is not used, which is why m_defaults and m_prefixes
        // exist.
        m_writer.writeStartElement(QStringLiteral("soap:Envelope"));
        m_writer.writeAttribute(QStringLiteral("xmlns:soap"), EnvelopeNs);
        m_writer.writeAttribute(QStringLiteral("xmlns:xsi"), XsiNs);
        m_writer.writeAttribute(QStringLiteral("xmlns:xsd"), XsdNs);
        if (m_rpc) {
            m_writer.writeAttribute(QStringLiteral("xmlns:soapenc"), EncodingNs);
            declareRpcNamespaces(operation);
        }
        m_writer.writeStartElement(QStringLiteral("soap:Body"));
        if (m_rpc) {
            m_writer.writeStartElement(QStringLiteral("ns1:") + operation.name);
            m_writer.writeAttribute(QStringLiteral("soap:encodingStyle"), EncodingNs);
            // The ns1-prefixed operation element pushes an empty default namespace. Unqualified
            // rpc parts therefore get no xmlns attribute, and endElement below still has an entry
            // to pop.
            m_defaults.push_back(QString());
        } else {
            // m_defaults is empty at this point, so the wrapper always declares the port type's
            // namespace as the default.
            startElement(m_portType.xmlNamespace, operation.name);
        }
        for (const auto& parameter : operation.parameters) {
            if (parameter.direction == Direction::Out)
                continue;
            // Parameters drive the order, not the arguments. When two arguments share a name, only
            // the first is written.
            const Value* value = argumentFor(arguments, parameter.name);
            if (!value)
                continue;
            // rpc parts are unqualified. Document-literal parts belong to the port type's
            // namespace.
            writeValue(m_rpc ? QString() : m_portType.xmlNamespace, parameter.name, *parameter.type, *value,
                       parameter.nillable);
        }
        endElement();
        m_writer.writeEndElement(); // Body
        m_writer.writeEndElement(); // Envelope
    }

private:
    static const Value* argumentFor(const Arguments& arguments, const QString& name) {
        for (const auto& argument : arguments)
            if (argument.name == name)
                return &argument.value;
        return nullptr;
    }

    // rpc messages name their types by prefix: the service is ns1, each type namespace the next one.
    void declareRpcNamespaces(const OperationInfo& operation) {
        // ns1 is reserved for the service, so type namespaces are numbered from ns2. A type in the
        // service's own namespace reuses ns1.
        m_prefixes[m_portType.xmlNamespace] = QStringLiteral("ns1");
        m_writer.writeAttribute(QStringLiteral("xmlns:ns1"), m_portType.xmlNamespace);
        std::set<const TypeInfo*> seen;
        for (const auto& parameter : operation.parameters)
            collectNamespaces(*parameter.type, seen);
    }

    void collectNamespaces(const TypeInfo& type, std::set<const TypeInfo*>& seen) {
        // The seen set stops recursion through self-referencing types. Scalars are skipped because
        // they always use the xsd prefix.
        if (!seen.insert(&type).second || type.kind == TypeInfo::Kind::Scalar)
            return;
        if (!type.xmlNamespace.isEmpty() && !m_prefixes.count(type.xmlNamespace)) {
            // With only ns1 in the map, size()+1 gives "ns2"; the next new namespace gets "ns3".
            const QString prefix = QStringLiteral("ns%1").arg(m_prefixes.size() + 1);
            m_prefixes[type.xmlNamespace] = prefix;
            m_writer.writeAttribute(QStringLiteral("xmlns:") + prefix, type.xmlNamespace);
        }
        for (const auto& member : type.members)
            collectNamespaces(*member.type, seen);
        if (type.itemType)
            collectNamespaces(*type.itemType, seen);
    }

    QString rpcTypeName(const TypeInfo& type) const {
        // Scalars always become xsd:<xmlName>, for example "xsd:int".
        if (type.kind == TypeInfo::Kind::Scalar)
            return QStringLiteral("xsd:") + type.xmlName;
        const auto prefix = m_prefixes.find(type.xmlNamespace);
        // A type whose namespace was never collected, such as one with an empty namespace, is
        // written with its bare name.
        return prefix == m_prefixes.end() ? type.xmlName : prefix->second + u':' + type.xmlName;
    }

    // Elements are written with default namespaces, declared where the namespace changes.
    void startElement(const QString& ns, const QString& name) {
        m_writer.writeStartElement(name);
        // xmlns is written only where the namespace differs from the enclosing element's. An empty
        // ns under a non-empty default writes xmlns="", which takes the element out of that
        // namespace.
        const QString current = m_defaults.empty() ? QString() : m_defaults.back();
        if (ns != current)
            m_writer.writeAttribute(QStringLiteral("xmlns"), ns);
        m_defaults.push_back(ns);
    }

    void endElement() {
        m_writer.writeEndElement();
        // Every startElement must be matched by an endElement, or m_defaults goes out of step with
        // the open elements.
        m_defaults.pop_back();
    }

    void writeNil() { m_writer.writeAttribute(QStringLiteral("xsi:nil"), QStringLiteral("true")); }

    void writeValue(const QString& ns, const QString& name, const TypeInfo& type, const Value& value,
                    bool nillable) {
        startElement(ns, name);
        // Arrays get their xsi:type (soapenc:Array) in writeArray instead.
        if (m_rpc && !(type.kind == TypeInfo::Kind::Array))
            m_writer.writeAttribute(QStringLiteral("xsi:type"), rpcTypeName(type));
        switch (type.kind) {
        case TypeInfo::Kind::Class:
            if (TRemotable* object = value.object())
                writeObject(*object);
            else
                writeNil();
            break;
        case TypeInfo::Kind::Array:
            writeArray(type, value);
            break;
        case TypeInfo::Kind::Scalar:
            // Empty Decimal and DateTime values are written as nil even when the member is not
            // nillable. Any other empty scalar becomes nil only when nillable; otherwise it goes
            // through scalarToText.
            if (value.isEmpty() &&
                (nillable || type.scalar == Scalar::Decimal || type.scalar == Scalar::DateTime)) {
                writeNil();
            } else if (type.scalar == Scalar::Xml) {
                // Xml scalars are copied in as markup, not escaped as text.
                writeRawContent(value.text());
            } else {
                m_writer.writeCharacters(scalarToText(type, value, name));
            }
            break;
        case TypeInfo::Kind::Enumeration:
            m_writer.writeCharacters(scalarToText(type, value, name));
            break;
        }
        endElement();
    }

    void writeObject(const TRemotable& object) {
        const TypeInfo& type = object.typeInfo();
        // An open-content type writes only the elements it kept, and its registered members are
        // ignored.
        if (type.openContent) {
            for (const auto& xml : object.unknownElements())
                writeRawContent(xml);
            return;
        }
        for (std::size_t i = 0; i < type.members.size(); ++i) {
            const MemberInfo& member = type.members[i];
            // Members that were never stored are left out entirely, not written as nil.
            if (!object.isStored(int(i)))
                continue;
            writeValue(m_rpc ? QString() : type.xmlNamespace, member.name, *member.type, object.get(int(i)),
                       member.nillable);
        }
        // Kept unknown elements always follow the members, whatever position they had in the
        // message they were read from.
        for (const auto& xml : object.unknownElements())
            writeRawContent(xml);
    }

    void writeArray(const TypeInfo& type, const Value& value) {
        const auto& items = value.array();
        if (m_rpc) {
            m_writer.writeAttribute(QStringLiteral("xsi:type"), QStringLiteral("soapenc:Array"));
            // For example, three string items give soapenc:arrayType="xsd:string[3]".
            m_writer.writeAttribute(
                QStringLiteral("soapenc:arrayType"),
                QStringLiteral("%1[%2]").arg(rpcTypeName(*type.itemType)).arg(items.size()));
        }
        // rpc items are always named "item", and document-literal items take the type's itemName.
        // Items are always nillable, so an empty scalar item is written as xsi:nil.
        const QString itemName = m_rpc ? QStringLiteral("item") : type.itemName;
        for (const auto& item : items)
            writeValue(m_rpc ? QString() : type.xmlNamespace, itemName, *type.itemType, item, true);
    }

    // XML kept from a response (or given as content) goes back token by token.
    void writeRawContent(const QString& xml) {
        // Wrapping the content in <r> lets text with several top-level elements, or plain text,
        // parse as one document. depth drops the wrapper's own start and end tags. For example,
        // "<a>1</a><b/>" writes only a and b.
        QXmlStreamReader reader(QStringLiteral("<r>") + xml + QStringLiteral("</r>"));
        int depth = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && depth++ == 0)
                continue;
            if (reader.isEndElement() && --depth == 0)
                continue;
            if (depth > 0 && !reader.isStartDocument() && !reader.isEndDocument())
                m_writer.writeCurrentToken(reader);
        }
        // Tokens read before the error are already in the writer. The exception abandons the whole
        // request.
        if (reader.hasError())
            throw SoapError(
                QStringLiteral("the XML content is not well formed: %1").arg(reader.errorString()));
    }

    const PortTypeInfo& m_portType;
    bool m_rpc;
    QXmlStreamWriter m_writer;
    // Holds the default namespace of each open element, used to decide when xmlns must be written.
    std::vector<QString> m_defaults;
    // Maps each namespace to its prefix; it is filled only for rpc messages.
    std::map<QString, QString> m_prefixes;
};

// ---------------------------------------------------------------------------------------------------
// Reading

QString innerXml(const QDomElement& element) {
    // Indent -1 adds no whitespace. Text nodes and comments among the children are kept as they
    // were.
    QString xml;
    QTextStream stream(&xml);
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        child.save(stream, -1);
    return xml;
}

QString outerXml(const QDomElement& element) {
    QString xml;
    QTextStream stream(&xml);
    element.save(stream, -1);
    return xml;
}

// The first child element of that local name, whatever prefix it carries.
QDomElement childNamed(const QDomElement& parent, QStringView localName) {
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.localName() == localName)
            return child;
    return {};
}

std::vector<QDomElement> childElements(const QDomElement& parent) {
    std::vector<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children.push_back(child);
    return children;
}

class ResponseReader {
public:
    // root bounds the search for the targets of href references.
    explicit ResponseReader(QDomElement root) : m_root(std::move(root)) {}

    Value read(const TypeInfo& type, QDomElement element) {
        // The reference is resolved before the nil check, so the nil attribute of the referenced
        // element is the one that counts.
        element = resolve(element);
        if (element.attributeNS(XsiNs, QStringLiteral("nil")) == u"true")
            return {};
        switch (type.kind) {
        case TypeInfo::Kind::Scalar:
            if (type.scalar == Scalar::Xml)
                return Value(XmlContent{innerXml(element)});
            // AnyType content that has child elements is kept as XML. Text-only AnyType content is
            // read as a string.
            if (type.scalar == Scalar::AnyType && !element.firstChildElement().isNull())
                return Value(XmlContent{innerXml(element)});
            // text() joins the text of all descendants.
            return parseScalar(type, element.text(), element.localName());
        case TypeInfo::Kind::Enumeration:
            return parseScalar(type, element.text(), element.localName());
        case TypeInfo::Kind::Array: {
            Value::Array items;
            // Every child element is read as an item, whatever its name.
            for (const auto& child : childElements(element))
                items.push_back(read(*type.itemType, child));
            return Value(std::move(items));
        }
        case TypeInfo::Kind::Class:
            return Value(readObject(type, element));
        }
        return {};
    }

private:
    std::unique_ptr<TRemotable> readObject(const TypeInfo& type, const QDomElement& element) {
        auto object = createObject(type);
        for (const auto& child : childElements(element)) {
            // In open content every child is unknown. Unknown children are kept as outer XML so
            // that writeObject can send them again.
            const int index = type.openContent ? -1 : type.memberIndex(child.localName());
            if (index < 0) {
                object->keepUnknownElement(outerXml(child));
                continue;
            }
            object->set(index, read(*type.members[std::size_t(index)].type, child));
        }
        return object;
    }

    // rpc-encoded messages may carry a value once and point to it with href="#id".
    QDomElement resolve(const QDomElement& element) {
        const QString href = element.attribute(QStringLiteral("href"));
        // Only "#id" references are followed. Any other href value leaves the element as it is.
        if (!href.startsWith(u'#'))
            return element;
        // The index is built on the first reference and reused for later ones.
        if (m_ids.empty())
            indexIds(m_root);
        const auto target = m_ids.find(href.mid(1));
        if (target == m_ids.end())
            throw SoapError(QStringLiteral("the response refers to %1, which it does not carry").arg(href));
        return target->second;
    }

    // Only descendants of the root are indexed, in document order. A later element with an id
    // already seen replaces the earlier one.
    void indexIds(const QDomElement& element) {
        for (const auto& child : childElements(element)) {
            if (child.hasAttribute(QStringLiteral("id")))
                m_ids[child.attribute(QStringLiteral("id"))] = child;
            indexIds(child);
        }
    }

    QDomElement m_root;
    std::map<QString, QDomElement> m_ids;
};

QDomDocument parseDocument(const QByteArray& body) {
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // Namespace processing is on, because readResponse and raiseFault rely on localName and
    // namespaceURI.
    if (!document.setContent(body, true, &message, &line, &column))
        throw SoapError(QStringLiteral("the response is not well-formed XML (line %1, column %2: %3)")
                            .arg(line)
                            .arg(column)
                            .arg(message));
    return document;
}

[[noreturn]] void raiseFault(const QDomElement& fault) {
    auto text = [&](QStringView name) { return childNamed(fault, name).text().trimmed(); };
    // SOAP 1.2 nests its parts as Code/Value and Reason/Text. SOAP 1.1 uses faultcode, faultstring
    // and detail. Any missing part becomes empty text.
    if (fault.namespaceURI() == Soap12EnvelopeNs) {
        const QDomElement detail = childNamed(fault, u"Detail");
        throw SoapFault(childNamed(childNamed(fault, u"Code"), u"Value").text().trimmed(),
                        childNamed(childNamed(fault, u"Reason"), u"Text").text().trimmed(),
                        detail.isNull() ? QString() : innerXml(detail));
    }
    const QDomElement detail = childNamed(fault, u"detail");
    throw SoapFault(text(u"faultcode"), text(u"faultstring"), detail.isNull() ? QString() : innerXml(detail));
}

} // namespace

QByteArray writeRequest(const PortTypeInfo& portType, const OperationInfo& operation,
                        const Arguments& arguments) {
    // Names are checked before anything is written. The error lists only the parameters a caller
    // may pass, which are those that are not Out.
    for (const auto& argument : arguments) {
        const ParameterInfo* parameter = operation.parameter(argument.name);
        if (!parameter || parameter->direction == Direction::Out) {
            QStringList names;
            for (const auto& known : operation.parameters)
                if (known.direction != Direction::Out)
                    names << known.name;
            throw SoapError(QStringLiteral("%1 takes no parameter '%2' (its parameters: %3)")
                                .arg(operation.name, argument.name,
                                     names.isEmpty() ? QStringLiteral("none") : names.join(u", ")));
        }
    }
    QString xml;
    RequestWriter(portType, &xml).write(operation, arguments);
    // An empty registered encoding is declared as utf-8 and therefore encoded as UTF-8.
    const QString encoding = portType.encoding.isEmpty() ? QStringLiteral("utf-8") : portType.encoding;
    // Trimming places the root element directly under the declaration. The declared encoding names
    // the same encoding that encodeDocument is given.
    return encodeDocument(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(encoding) +
                              xml.trimmed() + u'\n',
                          encoding);
}

CallResult readResponse(const OperationInfo& operation, const QByteArray& body) {
    const QDomDocument document = parseDocument(body);
    const QDomElement envelope = document.documentElement();
    // Both the SOAP 1.1 and the SOAP 1.2 envelope namespaces are accepted.
    if (envelope.localName() != u"Envelope" ||
        (envelope.namespaceURI() != EnvelopeNs && envelope.namespaceURI() != Soap12EnvelopeNs))
        throw SoapError(QStringLiteral("the response of %1 is not a SOAP envelope (its root is <%2>)")
                            .arg(operation.name, envelope.tagName()));
    // A missing Body is a null element. Its firstChildElement is also null, so that case is
    // reported as an empty body.
    const QDomElement soapBody = childNamed(envelope, u"Body");
    const QDomElement wrapper = soapBody.firstChildElement();
    if (wrapper.isNull())
        throw SoapError(QStringLiteral("the response of %1 has an empty body").arg(operation.name));
    // A Fault counts only when it is in the envelope's own namespace.
    if (wrapper.localName() == u"Fault" && wrapper.namespaceURI() == envelope.namespaceURI())
        raiseFault(wrapper);

    // The reader is scoped to the whole Body, so rpc multi-ref values placed next to the wrapper
    // can still be resolved.
    ResponseReader reader(soapBody);
    CallResult call;
    bool resultRead = false;
    for (const auto& child : childElements(wrapper)) {
        const ParameterInfo* output = operation.parameter(child.localName());
        // Out and InOut parameters become outputs. A child named after an In parameter falls
        // through and may be taken as the result.
        if (output && output->direction != Direction::In) {
            call.outputs.push_back({output->name, reader.read(*output->type, child)});
            continue;
        }
        // Only the first child that qualifies becomes the result.
        if (!operation.result || resultRead)
            continue;
        // Document-literal results come under their return element; rpc results are the first other part.
        if (!operation.returnElement.isEmpty() && child.localName() != operation.returnElement)
            continue;
        call.result = reader.read(*operation.result, child);
        resultRead = true;
    }
    // Services of other toolkits name the single part of a document-literal response otherwise ("return").
    const auto parts = childElements(wrapper);
    // Fallback for the case above: for example, when returnElement is "FooResult" but the only
    // child is <return>, that child is read as the result.
    if (operation.result && !resultRead && parts.size() == 1 &&
        !operation.parameter(parts.front().localName()))
        call.result = reader.read(*operation.result, parts.front());
    return call;
}

std::vector<std::pair<QString, QString>> plainFields(const OperationInfo& operation,
                                                     const Arguments& arguments) {
    std::vector<std::pair<QString, QString>> fields;
    // Fields follow parameter order. The loop does not filter by direction. Unknown arguments are
    // reported only after the known ones have been converted.
    for (const auto& parameter : operation.parameters)
        for (const auto& argument : arguments)
            if (argument.name == parameter.name)
                fields.emplace_back(parameter.name,
                                    scalarToText(*parameter.type, argument.value, parameter.name));
    for (const auto& argument : arguments)
        if (!operation.parameter(argument.name))
            throw SoapError(QStringLiteral("%1 takes no parameter '%2'").arg(operation.name, argument.name));
    return fields;
}

CallResult readPlainResponse(const OperationInfo& operation, const QByteArray& body) {
    CallResult call;
    // Without a result type the body is not parsed at all.
    if (!operation.result)
        return call;
    const QDomDocument document = parseDocument(body);
    const QDomElement root = document.documentElement();
    // The document element itself is the result, whatever its name.
    call.result = ResponseReader(root).read(*operation.result, root);
    return call;
}

Value scalarFromText(const TypeInfo& type, const QString& text) {
    if (type.kind != TypeInfo::Kind::Scalar && type.kind != TypeInfo::Kind::Enumeration)
        throw SoapError(QStringLiteral("%1 is not a simple type").arg(type.xmlName));
    Value value = parseScalar(type, text, type.xmlName);
    if (type.kind == TypeInfo::Kind::Enumeration)
        scalarToText(type, value, type.xmlName); // refuses a literal the enumeration does not have
    return value;
}

Value valueFromXml(const TypeInfo& type, const QString& contentXml) {
    // The <value> wrapper lets several child elements or plain text parse as one document. The
    // name of the wrapper does not matter.
    const QDomDocument document = parseDocument(QStringLiteral("<value>%1</value>").arg(contentXml).toUtf8());
    const QDomElement root = document.documentElement();
    return ResponseReader(root).read(type, root);
}

} // namespace varno::soap
