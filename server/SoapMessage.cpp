/*
 * Converts between SOAP 1.1 XML and the server's values, led by the type names of ServiceSchema. A
 * request first goes through readRequest, which checks the envelope and hands back the operation
 * as a tree of elements; read then turns an element of that tree into a typed value, throwing a
 * SoapFault when the text does not fit the type. Answers leave through reply or fault, which write
 * a whole document. No call leaves state behind for the next.
 */
#include "SoapMessage.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace office {

namespace {

const QString kPersianBadArgument = QStringLiteral("اطلاعات ارسالی نادرست است.");

// The name is the path read has built so far: a bad Number in a record passed as "record" is
// reported as "record.Number".
SoapFault badArgument(const QString& parameter) {
    return {QStringLiteral("s:Client"), QStringLiteral("Bad argument: ") + parameter, kPersianBadArgument, {}};
}

// Returns an invalid time when neither form fits; the caller has to test for it, as read does.
QDateTime parseDateTime(const QString& text) {
    QDateTime t = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    return t;
}

void writeMarkup(QXmlStreamWriter& w, const QString& xml) {
    // Wrapped so that content with several top-level elements or bare text reads as one document.
    QXmlStreamReader r(QStringLiteral("<m>") + xml + QStringLiteral("</m>"));
    int depth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            // Depth counts the wrapper too. For "<b>x</b>" the wrapper starts at depth 0 and is
            // skipped, b starts at 1 and is copied; on the way out b ends at 1 and is copied, the
            // wrapper ends at 0 and is skipped.
            if (depth++ == 0) continue;
        } else if (t == QXmlStreamReader::EndElement) {
            if (--depth == 0) continue;
        } else if (t == QXmlStreamReader::StartDocument || t == QXmlStreamReader::EndDocument || t == QXmlStreamReader::DTD) {
            // Copying the document's end would make the writer close the reply's elements that are
            // still open.
            continue;
        }
        w.writeCurrentToken(r);
    }
}

// Nil is settled first, for whatever type. Then the declared type picks the shape (list, record,
// untyped), and only simple values go by their own kind. Record types may contain themselves, as
// EchoModel does; the recursion stops at nil values and empty lists.
void writeValue(QXmlStreamWriter& w, const QString& ns, const QString& name, const QString& type, const WireValue& v) {
    if (v.isNil()) {
        w.writeEmptyElement(ns, name);
        // The writer keeps the empty tag open until the next write, so the attribute still lands
        // on it.
        w.writeAttribute(kXsiNs, QStringLiteral("nil"), QStringLiteral("true"));
        return;
    }
    if (ServiceSchema::isArray(type)) {
        w.writeStartElement(ns, name);
        const QString itemType = ServiceSchema::itemType(type);
        // Taken from the list type, not the item type: the items of ArrayOfstring belong to the
        // arrays namespace, although their type is xs:string.
        const QString itemNs = ServiceSchema::namespaceOf(type);
        for (const WireValue& item : v.items()) writeValue(w, itemNs, ServiceSchema::itemElement(type), itemType, item);
        w.writeEndElement();
        return;
    }
    if (const TypeDef* t = ServiceSchema::type(type)) {
        w.writeStartElement(ns, name);
        for (const FieldDef& f : t->fields) writeValue(w, kContractNs, f.name, f.type, v.field(f.name));
        w.writeEndElement();
        return;
    }
    if (type == QLatin1String("xs:anyType")) {
        w.writeStartElement(ns, name);
        writeMarkup(w, v.asText());
        w.writeEndElement();
        return;
    }
    QString text;
    switch (v.kind()) {
    case WireValue::Kind::Int: text = QString::number(v.asInt()); break;
    // 17 significant digits bring back the same double when the text is read again; 0.1 goes out
    // as 0.10000000000000001.
    case WireValue::Kind::Double: text = QString::number(v.asDouble(), 'g', 17); break;
    case WireValue::Kind::Bool: text = v.asBool() ? QStringLiteral("true") : QStringLiteral("false"); break;
    case WireValue::Kind::DateTime: text = SoapMessage::dateTimeText(v.asDateTime()); break;
    case WireValue::Kind::Bytes: text = QString::fromLatin1(v.asBytes().toBase64()); break;
    default: text = v.asText(); break;
    }
    w.writeTextElement(ns, name, text);
}

// Deep enough for any request the service describes (values nest at most 64 deep, plus the
// envelope); deeper documents are refused before they can cost stack or memory.
constexpr size_t kMaxDepth = 256;

void readStart(QXmlStreamReader& r, XmlElement& e) {
    e.ns = r.namespaceUri().toString();
    e.name = r.name().toString();
    // Looked up by namespace, so the client may use any prefix. Other attributes are not kept in
    // the tree.
    const auto nil = r.attributes().value(kXsiNs, QStringLiteral("nil"));
    e.nil = nil == QLatin1String("true") || nil == QLatin1String("1");
}

/// Reads the element the reader stands on, with everything inside it, without recursion.
bool readTree(QXmlStreamReader& r, XmlElement& root) {
    readStart(r, root);
    // The open elements, innermost last. Only the innermost one gets children, so the vectors
    // holding the others never move them.
    std::vector<XmlElement*> open{&root};
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The root counts as one, so 256 levels are accepted and an element on the 257th is
            // refused.
            if (open.size() >= kMaxDepth) {
                // Raising the error gives readRequest a text to report; false alone would come out
                // as "not XML".
                r.raiseError(QStringLiteral("elements nested too deeply"));
                return false;
            }
            XmlElement& child = open.back()->children.emplace_back();
            readStart(r, child);
            open.push_back(&child);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            // The root has just closed. The reader is left right behind it, where readRequest goes
            // on.
            if (open.empty()) return true;
            break;
        // The reader may deliver one text in several pieces, so they are joined.
        case QXmlStreamReader::Characters: open.back()->text += r.text(); break;
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::DTD: r.raiseError(QStringLiteral("DTDs and entities are not accepted")); return false;
        default: break;
        }
    }
    return false;
}

// For trees built by readTree the recursion is bounded by kMaxDepth. Text standing beside child
// elements is not written, which drops the indentation between them.
void writeElement(QXmlStreamWriter& w, const XmlElement& e) {
    w.writeStartElement(e.ns, e.name);
    if (e.nil) w.writeAttribute(kXsiNs, QStringLiteral("nil"), QStringLiteral("true"));
    if (e.children.empty()) w.writeCharacters(e.text);
    for (const XmlElement& c : e.children) writeElement(w, c);
    w.writeEndElement();
}

}  // namespace

// Looks at direct children only, ignores their namespace and takes the first of several with the
// same name. The pointer is valid only as long as this element and its list of children stay
// unchanged.
const XmlElement* XmlElement::child(const QString& localName) const {
    for (const XmlElement& c : children)
        if (c.name == localName) return &c;
    return nullptr;
}

// On failure the result is empty, error holds the reason and operation is left untouched.
std::optional<XmlElement> SoapMessage::readRequest(const QByteArray& body, QString* operation, QString* error) {
    QXmlStreamReader r(body);
    // Skips the XML declaration and comments before the root. A DTD can only stand here, so it is
    // refused before any content is read.
    while (!r.atEnd() && r.readNext() != QXmlStreamReader::StartElement) {
        if (r.tokenType() == QXmlStreamReader::DTD) {
            *error = QStringLiteral("DTDs are not accepted");
            return std::nullopt;
        }
    }
    XmlElement envelope;
    if (r.tokenType() != QXmlStreamReader::StartElement || !readTree(r, envelope) || r.hasError()) {
        *error = r.hasError() ? r.errorString() : QStringLiteral("not XML");
        return std::nullopt;
    }
    // Nothing but comments and white space may follow the envelope.
    while (!r.atEnd() && !r.hasError()) {
        // readTree stopped at the envelope's end tag, so errors in what follows only show up by
        // reading on to the end.
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement || t == QXmlStreamReader::DTD ||
            (t == QXmlStreamReader::Characters && !r.isWhitespace()))
            r.raiseError(QStringLiteral("content after the envelope"));
    }
    if (r.hasError()) {
        *error = r.errorString();
        return std::nullopt;
    }
    // The namespace matters as much as the name: SOAP 1.2 also calls its root Envelope.
    if (envelope.name != QLatin1String("Envelope") || envelope.ns != kSoapNs) {
        *error = QStringLiteral("not a SOAP 1.1 envelope");
        return std::nullopt;
    }
    const XmlElement* bodyEl = envelope.child(QStringLiteral("Body"));
    if (!bodyEl || bodyEl->children.empty()) {
        *error = QStringLiteral("the envelope has no operation");
        return std::nullopt;
    }
    *operation = bodyEl->children.front().name;
    // Returned as a copy, because the envelope that owns the element goes away with this call.
    // Further elements in the body are ignored.
    return bodyEl->children.front();
}

// A missing element and one marked nil both read as nil, so a caller cannot tell them apart.
// Callers must be ready for a thrown SoapFault.
WireValue SoapMessage::read(const XmlElement* e, const QString& type, const QString& parameter) {
    if (!e || e->nil) return WireValue::nil();
    if (ServiceSchema::isArray(type)) {
        WireValue list = WireValue::list();
        const QString item = ServiceSchema::itemType(type);
        // Children count as items whatever they are called, and a fault in one names the list
        // without its position.
        for (const XmlElement& c : e->children) list.append(read(&c, item, parameter));
        return list;
    }
    if (const TypeDef* t = ServiceSchema::type(type)) {
        WireValue rec = WireValue::record();
        // Fields are found by name, so the order the client sent them in does not matter and
        // unknown elements are passed over.
        for (const FieldDef& f : t->fields) rec.set(f.name, read(e->child(f.name), f.type, parameter + QLatin1Char('.') + f.name));
        return rec;
    }
    if (type == QLatin1String("xs:anyType")) return WireValue::markup(markup(*e));
    const QString text = e->text.trimmed();
    // Texts keep their outer white space, and an empty one stays an empty text; this must come
    // before the test that turns empty into nil.
    if (type == QLatin1String("xs:string")) return WireValue::text(e->text);
    // An empty element of a value type reads as nil.
    if (text.isEmpty()) return WireValue::nil();
    bool ok = true;
    if (type == QLatin1String("xs:int")) {
        const qint64 i = text.toLongLong(&ok);
        // Parsing in 64 bits lets the range be checked here: 3000000000 parses, but is above
        // INT_MAX and is refused.
        if (!ok || i < INT_MIN || i > INT_MAX) throw badArgument(parameter);
        return WireValue::integer(i);
    }
    if (type == QLatin1String("xs:double")) {
        // XML Schema spells the infinities this way. For them ok keeps its initial true.
        const double d = text == QLatin1String("INF") ? qInf() : text == QLatin1String("-INF") ? -qInf() : text.toDouble(&ok);
        if (!ok) throw badArgument(parameter);
        return WireValue::real(d);
    }
    if (type == QLatin1String("xs:boolean")) {
        if (text == QLatin1String("true") || text == QLatin1String("1")) return WireValue::boolean(true);
        if (text == QLatin1String("false") || text == QLatin1String("0")) return WireValue::boolean(false);
        // The comparison is exact, so "True" ends here too.
        throw badArgument(parameter);
    }
    if (type == QLatin1String("xs:dateTime")) {
        const QDateTime t = parseDateTime(text);
        if (!t.isValid()) throw badArgument(parameter);
        return WireValue::dateTime(t);
    }
    if (type == QLatin1String("xs:base64Binary")) {
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1().replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', ""));
        if (!decoded) throw badArgument(parameter);
        return WireValue::bytes(decoded.decoded);
    }
    // A type name that no branch above knows is read as plain text.
    return WireValue::text(e->text);
}

// Gives the content of the element without its own tag. The writer declares the namespaces again,
// so the text no longer depends on declarations made further out in the envelope.
QString SoapMessage::markup(const XmlElement& element) {
    QString out;
    QXmlStreamWriter w(&out);
    if (element.children.empty()) w.writeCharacters(element.text);
    for (const XmlElement& c : element.children) writeElement(w, c);
    return out;
}

QByteArray SoapMessage::reply(const OperationDef& op, const WireValue& result, const WireValue& itemCount) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    // Declared before the start tag, the prefix is put on the Envelope itself.
    w.writeNamespace(kSoapNs, QStringLiteral("s"));
    w.writeStartElement(kSoapNs, QStringLiteral("Envelope"));
    w.writeStartElement(kSoapNs, QStringLiteral("Body"));
    // Unprefixed in the service namespace, declared on the element itself.
    w.writeStartElement(QString(), op.name + QStringLiteral("Response"));
    w.writeDefaultNamespace(kServiceNs);
    // Declaring the prefixes once here spares the elements below from declaring the same
    // namespaces again and again.
    w.writeNamespace(kContractNs, QStringLiteral("a"));
    w.writeNamespace(kXsiNs, QStringLiteral("i"));
    if (ServiceSchema::namespaceOf(op.resultType) == kArraysNs) w.writeNamespace(kArraysNs, QStringLiteral("b"));
    writeValue(w, kServiceNs, op.name + QStringLiteral("Result"), op.resultType, result);
    // The count follows the result as its sibling, so an EchoPage reply holds EchoPageResult and
    // then itemCount.
    if (op.paged) writeValue(w, kServiceNs, QStringLiteral("itemCount"), QStringLiteral("xs:int"), itemCount);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    return out;
}

QByteArray SoapMessage::fault(const SoapFault& f) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    // The prefix must stay "s": fault codes such as "s:Client" are plain text that refers to it.
    w.writeNamespace(kSoapNs, QStringLiteral("s"));
    w.writeStartElement(kSoapNs, QStringLiteral("Envelope"));
    w.writeStartElement(kSoapNs, QStringLiteral("Body"));
    w.writeStartElement(kSoapNs, QStringLiteral("Fault"));
    // SOAP 1.1 leaves the children of Fault without a namespace, so their names are written bare.
    w.writeTextElement(QStringLiteral("faultcode"), f.code);
    w.writeStartElement(QStringLiteral("faultstring"));
    w.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("en-US"));
    w.writeCharacters(f.string);
    w.writeEndElement();
    // Markup wins over plain detail when a fault has both, and with neither the element is left
    // out.
    if (!f.detailMarkup.isEmpty()) {
        w.writeStartElement(QStringLiteral("detail"));
        writeMarkup(w, f.detailMarkup);
        w.writeEndElement();
    } else if (!f.detail.isEmpty()) {
        w.writeTextElement(QStringLiteral("detail"), f.detail);
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    return out;
}

// Writes the time in the server's own zone with its offset, without milliseconds.
QString SoapMessage::dateTimeText(const QDateTime& t) {
    const QDateTime local = t.toLocalTime();
    const int offset = local.offsetFromUtc();
    // Whole minutes without the sign, which is written separately. An offset of 12600 seconds
    // gives 210, so 3 and 30, and the text ends in "+03:30"; -12600 ends in "-03:30".
    const int a = qAbs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("%1%2:%3").arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(a / 60, 2, 10, QLatin1Char('0'))
               .arg(a % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace office
