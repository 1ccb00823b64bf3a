/*
 * Decodes a SOAP reply in one forward pass over the XML stream, led by the operation's schema
 * rather than by the markup alone. Reader finds the Body, then reads a fault, a wrapped reply or
 * bare elements. readFields(), readField() and value() call one another to build nested objects
 * and arrays. They share one stream position and depend on a common rule: a helper that consumes
 * an element starts on its start tag and stops on its end tag. Errors are raised on the stream
 * itself, which ends the loops and is checked before success is reported.
 */
#include "runtime/net/soap/SoapDecoder.h"

#include <QDateTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "runtime/core/Array.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/net/soap/ServiceDescription.h"

namespace rt::soap {

namespace {

// Limits the recursion of value(), so that a deeply nested reply of a self-referring type ends in
// an error instead of exhausting the stack.
constexpr int kMaxDepth = 256;

// Answers milliseconds since the epoch, or NaN for text in neither format.
// "2024-03-05T10:05:00+03:30" gives the moment 06:35 UTC.
double parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::ISODate);
    return dt.isValid() ? double(dt.toMSecsSinceEpoch()) : std::nan("");
}

// Holds the stream position for one reply, so an instance serves a single read().
class Reader {
public:
    explicit Reader(const QByteArray& body) : r_(body) {}

    DecodedReply read(const OperationInfo& op) {
        DecodedReply out;
        if (!nextStart() || r_.name() != QLatin1String("Envelope")) return fail(out, QStringLiteral("no SOAP envelope"));
        bool inBody = false;
        // Skipping a header leaves the stream on its end tag, so the next step finds the header's
        // sibling and not its content.
        while (nextStartWithin(1)) {
            if (r_.name() == QLatin1String("Body")) {
                inBody = true;
                break;
            }
            r_.skipCurrentElement();  // a Header
        }
        if (!inBody) return fail(out, QStringLiteral("the envelope has no Body"));
        // False means either the Body's end tag or a broken stream; only the error check tells an
        // empty reply from one that was cut off.
        if (!nextStartWithin(1)) {
            // An empty body: a call without a reply element.
            if (r_.hasError()) return fail(out, r_.errorString());
            out.ok = true;
            out.result = Value(nullptr);
            return out;
        }
        if (r_.name() == QLatin1String("Fault")) {
            // A fault is a successful decode: `ok` becomes true and `fault` is set, so callers
            // must look at `fault` before using `result`. The rest of the document is still read,
            // and damage after the fault makes the reply an error.
            out.fault = readFault();
            while (!r_.atEnd() && !r_.hasError()) r_.readNext();
            if (r_.hasError()) return fail(out, r_.errorString());
            out.ok = true;
            return out;
        }

        Ref<Object> values = Object::create();
        if (!op.response.name.isEmpty()) {
            // The wrapper must carry the described name. Its fields are then read up to its end
            // tag, and elements beside it in the Body are not decoded.
            if (r_.name() != op.response.name)
                return fail(out, QStringLiteral("expected %1, found %2").arg(op.response.name, r_.name().toString()));
            readFields(*values, op.results, indexOf(op.results), 0);
        } else {
            // Bare style: the body's elements are the results themselves.
            const QHash<QString, int> index = indexOf(op.results);
            // The stream already stands on the first body element, so it is read before advancing;
            // a plain while loop would lose it.
            do {
                readField(*values, op.results, index, 0);
            } while (nextStartWithin(1));
        }
        // Read to the end, so that a reply cut short is an error and not a partial result.
        while (!r_.atEnd() && !r_.hasError()) r_.readNext();
        if (r_.hasError()) return fail(out, r_.errorString());
        out.ok = true;
        // One declared result is unwrapped: a reply with just a total of 5 answers 5, while
        // records and a count answer an object with both. The choice follows the declaration, not
        // what arrived, so the shape stays the same when an element is absent.
        if (op.results.size() == 1)
            out.result = values->hasOwnProperty(op.results.first().name) ? values->get(op.results.first().name) : Value(nullptr);
        else if (op.results.isEmpty())
            out.result = Value(nullptr);
        else
            out.result = Value(values);
        return out;
    }

private:
    static DecodedReply fail(DecodedReply& out, const QString& why) {
        out.ok = false;
        out.error = why;
        return out;
    }

    static QHash<QString, int> indexOf(const QList<SchemaElement>& seq) {
        QHash<QString, int> index;
        for (int i = 0; i < seq.size(); ++i) index.insert(seq[i].name, i);
        return index;
    }

    // Advances to the next start element anywhere; false at the end or on an error. DTDs and
    // entity references are errors: nothing in a reply is ever expanded or fetched.
    bool nextStart() {
        while (!r_.atEnd()) {
            switch (r_.readNext()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::DTD: r_.raiseError(QStringLiteral("replies with a DTD are not accepted")); return false;
            case QXmlStreamReader::EntityReference: r_.raiseError(QStringLiteral("unresolved entity reference")); return false;
            default: break;
            }
        }
        return false;
    }

    // The next child start element of the current element; false at its end tag.
    bool nextStartWithin(int) {
        // An end tag can be taken as the parent's because the previous child was consumed through
        // its own end tag. Leaving a child half read would end the parent's loop too early.
        while (!r_.atEnd()) {
            switch (r_.readNext()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::EndElement: return false;
            case QXmlStreamReader::DTD: r_.raiseError(QStringLiteral("replies with a DTD are not accepted")); return false;
            case QXmlStreamReader::EntityReference: r_.raiseError(QStringLiteral("unresolved entity reference")); return false;
            default: break;
            }
        }
        return false;
    }

    // Reads the attributes of the current start tag, so it must be asked before the content is
    // read and the stream moves on.
    bool isNil() const {
        const auto nil = r_.attributes().value(kXsiNs, QStringLiteral("nil"));
        return nil == QLatin1String("true") || nil == QLatin1String("1");
    }

    void readFields(Object& target, const QList<SchemaElement>& seq, const QHash<QString, int>& index, int depth) {
        while (nextStartWithin(0)) readField(target, seq, index, depth);
    }

    void readField(Object& target, const QList<SchemaElement>& seq, const QHash<QString, int>& index, int depth) {
        const int i = index.value(r_.name().toString(), -1);
        if (i < 0) {
            r_.skipCurrentElement();  // elements the type does not declare are ignored
            return;
        }
        const SchemaElement& e = seq[i];
        Value v = value(e, depth + 1);
        // When an element declared as single arrives more than once, the last value stays.
        if (!e.many) {
            target.set(e.name, v);
            return;
        }
        // Repeats are gathered by name and need not be adjacent: the first item finds no array and
        // creates one, the second and third are added to it. With no item at all the property is
        // never created.
        Value existing = target.get(e.name);
        Ref<Array> list = existing.ref<Array>();
        if (!list) {
            list = make<Array>();
            target.set(e.name, Value(list));
        }
        list->push(v);
    }

    // Converts the current element and leaves the stream on its end tag. The nil test comes before
    // the type is looked at, so a nil list is null and not an empty array.
    Value value(const SchemaElement& e, int depth) {
        if (depth > kMaxDepth) {
            r_.raiseError(QStringLiteral("the reply nests too deeply"));
            return Value(nullptr);
        }
        if (isNil()) {
            r_.skipCurrentElement();
            return Value(nullptr);
        }
        if (e.complex) {
            const SchemaType& t = *e.complex;
            // A list type is answered as the array itself, not as an object with one array
            // property. The array exists before the first item is read, so an element without
            // items gives an empty one.
            if (t.isArray()) {
                auto list = make<Array>();
                const SchemaElement& item = t.sequence.first();
                while (nextStartWithin(0)) {
                    if (r_.name() == item.name) list->push(value(item, depth + 1));
                    else r_.skipCurrentElement();
                }
                return Value(list);
            }
            Ref<Object> o = Object::create();
            readFields(*o, t.sequence, t.index, depth);
            return Value(o);
        }
        // Has to come before readElementText(), which would consume the element and keep its text
        // without the tags.
        if (e.scalar == Scalar::Any) return net::soapUntypedContent(markup());
        const QString text = r_.readElementText(QXmlStreamReader::IncludeChildElements);
        switch (e.scalar) {
        // An empty string element is an empty string, whereas empty numbers, booleans and dates
        // become null, having no value to convert.
        case Scalar::String: return Value(text.isNull() ? QStringLiteral("") : text);
        case Scalar::Number:
            return text.trimmed().isEmpty() ? Value(nullptr) : Value(Value::stringToNumber(numberText(text)));
        case Scalar::Boolean: {
            const QString t = text.trimmed();
            if (t.isEmpty()) return Value(nullptr);
            return Value(t == QLatin1String("true") || t == QLatin1String("1"));
        }
        case Scalar::DateTime:
            return text.trimmed().isEmpty() ? Value(nullptr) : net::makeDate(parseDateTime(text));
        case Scalar::Base64: return net::makeBytes(QByteArray::fromBase64(text.toLatin1()));
        case Scalar::Hex: return net::makeBytes(QByteArray::fromHex(text.toLatin1()));
        default: return Value(text);
        }
    }

    // XML Schema spells the infinities INF and -INF; they are rewritten to the Infinity spelling
    // before conversion. NaN passes through unchanged.
    static QString numberText(const QString& text) {
        const QString t = text.trimmed();
        if (t == QLatin1String("INF")) return QStringLiteral("Infinity");
        if (t == QLatin1String("-INF")) return QStringLiteral("-Infinity");
        return t;
    }

    // The current element and everything inside it, as markup.
    QString markup() {
        QString out;
        QXmlStreamWriter w(&out);
        // Writes the start tag the stream already stands on, hence a depth of 1: the loop ends
        // once the matching end tag has been written. If the stream breaks off, the partial markup
        // is returned, but read() then finds the error and reports that instead.
        w.writeCurrentToken(r_);
        int depth = 1;
        while (depth > 0 && !r_.atEnd()) {
            const auto t = r_.readNext();
            if (t == QXmlStreamReader::Invalid) break;
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference) {
                r_.raiseError(QStringLiteral("unexpected markup in a reply"));
                break;
            }
            w.writeCurrentToken(r_);
            if (t == QXmlStreamReader::StartElement) ++depth;
            else if (t == QXmlStreamReader::EndElement) --depth;
        }
        return out;
    }

    // Reads the fault's children in whatever order they come and skips those it does not know.
    // Parts that are absent stay null strings.
    Ref<Fault> readFault() {
        QString code, string, detail;
        while (nextStartWithin(0)) {
            const auto name = r_.name();
            if (name == QLatin1String("faultcode")) code = r_.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (name == QLatin1String("faultstring")) string = r_.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (name == QLatin1String("detail")) detail = readDetail();
            else r_.skipCurrentElement();
        }
        return make<Fault>(Fault::Kind::Server, code.trimmed(), string, detail);
    }

    // A detail of plain text gives that text; one with elements gives their markup.
    QString readDetail() {
        QString text = QStringLiteral("");
        QString inner;
        QXmlStreamWriter w(&inner);
        bool hasElements = false;
        // Counts the elements open inside the detail, so an end tag at 0 is the detail's own and
        // is not written. "<a>1</a>" inside a detail gives that markup, while a bare "no stock"
        // gives the text.
        int depth = 0;
        while (!r_.atEnd()) {
            const auto t = r_.readNext();
            if (t == QXmlStreamReader::Invalid) break;
            if (t == QXmlStreamReader::EndElement && depth == 0) break;
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference) {
                r_.raiseError(QStringLiteral("unexpected markup in a fault"));
                break;
            }
            if (t == QXmlStreamReader::StartElement) {
                ++depth;
                hasElements = true;
            } else if (t == QXmlStreamReader::EndElement) {
                --depth;
            } else if (t == QXmlStreamReader::Characters && depth == 0) {
                text += r_.text();
            }
            // Text is written here as well as collected above, so a detail that mixes text and
            // elements keeps both in its markup.
            w.writeCurrentToken(r_);
        }
        return hasElements ? inner.trimmed() : text;
    }

    QXmlStreamReader r_;
};

}  // namespace

// A fresh Reader per call leaves no state between replies.
DecodedReply SoapDecoder::decodeReply(const OperationInfo& operation, const QByteArray& body) {
    return Reader(body).read(operation);
}

}  // namespace rt::soap
