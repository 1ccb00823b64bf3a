/*
 * Turns the arguments of one call into the XML text of a SOAP request. encodeRequest gives a
 * Writer the byte array to fill; envelope writes the frame and hands each argument, paired with
 * its parameter by position, to element. That method walks schema and value together and calls
 * itself for list items and object fields, passing on a depth that stops runaway nesting. Whatever
 * is not a list or a plain object goes through scalarText, whose null string means that the value
 * has no text form and becomes xsi:nil.
 */
#include "runtime/net/soap/SoapEncoder.h"

#include <QDateTime>
#include <QXmlStreamWriter>
#include <cmath>

#include "runtime/core/Array.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/net/soap/ServiceDescription.h"

namespace rt::soap {

namespace {

// Deeper nesting than any real record has means a value that refers to itself.
constexpr int kMaxDepth = 64;

// Dates and byte arrays are objects too, but they have a text form and must reach scalarText; an
// Array does count as plain data here.
bool isPlainData(const Value& v) {
    return v.isObject() && !net::dateTimeOf(v) && !net::bytesOf(v);
}

class Writer {
public:
    explicit Writer(QByteArray* out) : w_(out) {}

    void envelope(const ServiceDescription& d, const OperationInfo& op, const Args& args) {
        w_.writeStartDocument();
        w_.writeNamespace(kSoapEnvelopeNs, QStringLiteral("s"));
        w_.writeNamespace(kXsiNs, QStringLiteral("xsi"));
        w_.writeStartElement(kSoapEnvelopeNs, QStringLiteral("Envelope"));
        int n = 0;
        // Declared on the Envelope, so that elements further in can use the prefixes: two
        // namespaces become q1 and q2.
        for (const QString& ns : d.namespaces()) w_.writeNamespace(ns, QStringLiteral("q%1").arg(++n));
        w_.writeStartElement(kSoapEnvelopeNs, QStringLiteral("Body"));
        const bool wrapped = !op.request.name.isEmpty();
        if (wrapped) w_.writeStartElement(op.request.ns, op.request.name);
        // Fewer arguments than parameters leave the rest out; extra arguments are not sent.
        for (qsizetype i = 0; i < op.parameters.size() && i < qsizetype(args.size()); ++i)
            element(op.parameters[i], args[size_t(i)], 0);
        if (wrapped) w_.writeEndElement();
        w_.writeEndElement();
        w_.writeEndElement();
        w_.writeEndDocument();
    }

private:
    void nil(const SchemaElement& e) {
        w_.writeEmptyElement(e.ns, e.name);
        w_.writeAttribute(kXsiNs, QStringLiteral("nil"), QStringLiteral("true"));
    }

    void element(const SchemaElement& e, const Value& v, int depth) {
        // The arguments start at depth 0, so a value at depth 65 is cut off as nil and a cycle
        // ends there.
        if (v.isNullish() || depth > kMaxDepth) return nil(e);
        auto* list = v.as<Array>();
        if (e.many && list) {
            // Clearing many on the copy makes a list inside the list count as one item instead of
            // being flattened too. An empty list writes no element at all.
            SchemaElement single = e;
            single.many = false;
            for (const Value& item : list->items()) element(single, item, depth + 1);
            return;
        }
        if (e.complex && e.complex->isArray()) {
            // The type is a wrapper around one repeated item, so the outer element is written even
            // for an empty list.
            const SchemaElement& item = e.complex->sequence.first();
            w_.writeStartElement(e.ns, e.name);
            if (list) {
                SchemaElement single = item;
                single.many = false;
                for (const Value& x : list->items()) element(single, x, depth + 1);
            } else {
                element(item, v, depth + 1);  // a lone value stands for a list of one
            }
            w_.writeEndElement();
            return;
        }
        if (e.complex && isPlainData(v)) {
            w_.writeStartElement(e.ns, e.name);
            Object* o = v.object();
            for (const SchemaElement& field : e.complex->sequence) element(field, o->get(field.name), depth + 1);
            w_.writeEndElement();
            return;
        }
        if (e.scalar == Scalar::Any && isPlainData(v)) {
            // Untyped: an Array as repeated items, an object as one element per property.
            w_.writeStartElement(e.ns, e.name);
            Object* o = v.object();
            if (list) {
                for (const Value& x : list->items()) element(SchemaElement{QStringLiteral("item"), {}, false, Scalar::Any, nullptr}, x, depth + 1);
            } else {
                for (const QString& k : o->keys()) element(SchemaElement{k, {}, false, Scalar::Any, nullptr}, o->get(k), depth + 1);
            }
            w_.writeEndElement();
            return;
        }
        const QString text = scalarText(e.scalar, v);
        if (text.isNull()) return nil(e);
        w_.writeTextElement(e.ns, e.name, text);
    }

    static QString scalarText(Scalar s, const Value& v) {
        // A number where the schema wants a moment is taken as milliseconds since 1970, the form
        // a date has where the runtime holds it as a number.
        std::optional<double> ms = net::dateTimeOf(v);
        // Only a DateTime parameter reads a number this way: 1500.9 is cut to 1500 and gives
        // 1970-01-01T00:00:01.500Z.
        if (!ms && s == Scalar::DateTime && v.isNumber()) ms = v.toNumber();
        if (ms) {
            if (!std::isfinite(*ms)) return {};
            return QDateTime::fromMSecsSinceEpoch(qint64(*ms), Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
        }
        // Hex is used only where the schema asks for it; any other scalar type gets base64.
        if (auto bytes = net::bytesOf(v))
            return QString::fromLatin1(s == Scalar::Hex ? bytes->toHex() : bytes->toBase64());
        if (v.isBoolean()) return v.toBoolean() ? QStringLiteral("true") : QStringLiteral("false");
        if (v.isNumber()) {
            const double d = v.toNumber();
            if (std::isnan(d)) return QStringLiteral("NaN");
            if (std::isinf(d)) return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
            return Value::numberToString(d);
        }
        QString text = v.toString();
        // A null string would be sent as nil; the empty one gives an empty element.
        return text.isNull() ? QStringLiteral("") : text;
    }

    QXmlStreamWriter w_;
};

}  // namespace

QByteArray SoapEncoder::encodeRequest(const ServiceDescription& description, const OperationInfo& operation,
                                      const Args& arguments) {
    QByteArray out;
    Writer(&out).envelope(description, operation, arguments);
    return out;
}

}  // namespace rt::soap
