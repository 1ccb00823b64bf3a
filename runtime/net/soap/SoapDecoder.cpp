#include "runtime/net/soap/SoapDecoder.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <utility>
#include <vector>

#include "runtime/core/Array.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/net/soap/ServiceDescription.h"

namespace rt::soap {

namespace {

constexpr int kMaxDepth = 256;

// xs:dateTime: "2024-03-05T10:05:00", a fraction of a second, then "Z", an offset or nothing.
// Seconds left out and an offset without its colon ("+0330") are read as well.
const QRegularExpression& dateTimePattern() {
    static const QRegularExpression p(QStringLiteral(
        R"(^(\d{4,})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?(?:(Z)|([+-])(\d{2}):?(\d{2})?)?$)"));
    return p;
}

/// A time of a reply as a moment (NaN when it is none); an offset it was written with goes to
/// `writtenZone`.
double parseDateTime(const QString& text, std::optional<int> zonelessTimes, std::optional<int>& writtenZone) {
    const QRegularExpressionMatch m = dateTimePattern().match(text.trimmed());
    if (!m.hasMatch()) return std::nan("");
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hours = m.captured(4).toInt();
    const int ms = m.captured(7).isEmpty() ? 0 : (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    // "24:00:00" is the midnight that ends the day.
    const bool endOfDay = hours == 24 && m.captured(5).toInt() == 0 && m.captured(6).toInt() == 0 && ms == 0;
    const QTime time(endOfDay ? 0 : hours, m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!day.isValid() || !time.isValid()) return std::nan("");
    const QDate date = endOfDay ? day.addDays(1) : day;
    const double wallAsUtc = double(QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch());
    if (!m.captured(8).isEmpty()) return wallAsUtc;
    if (!m.captured(9).isEmpty()) {
        const int minutes = (m.captured(10).toInt() * 60 + m.captured(11).toInt()) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
        writtenZone = minutes;
        return wallAsUtc - minutes * 60000.0;
    }
    if (zonelessTimes) return wallAsUtc - *zonelessTimes * 60000.0;
    return net::localTime(date, time);
}

class Reader {
public:
    Reader(const QByteArray& body, std::optional<int> zonelessTimes) : r_(body), zonelessTimes_(zonelessTimes) {}

    DecodedReply read(const OperationInfo& op) {
        DecodedReply out;
        if (!nextStart() || r_.name() != QLatin1String("Envelope")) return fail(out, QStringLiteral("no SOAP envelope"));
        bool inBody = false;
        while (nextStartWithin(1)) {
            if (r_.name() == QLatin1String("Body")) {
                inBody = true;
                break;
            }
            r_.skipCurrentElement();  // a Header
        }
        if (!inBody) return fail(out, QStringLiteral("the envelope has no Body"));
        if (!nextStartWithin(1)) {
            // An empty body: a call without a reply element.
            if (r_.hasError()) return fail(out, r_.errorString());
            out.ok = true;
            out.result = Value(nullptr);
            return out;
        }
        if (r_.name() == QLatin1String("Fault")) {
            out.fault = readFault();
            while (!r_.atEnd() && !r_.hasError()) r_.readNext();
            if (r_.hasError()) return fail(out, r_.errorString());
            out.ok = true;
            return out;
        }

        Ref<Object> values;
        if (!op.response.name.isEmpty()) {
            if (r_.name() != op.response.name)
                return fail(out, QStringLiteral("expected %1, found %2").arg(op.response.name, r_.name().toString()));
            values = readFields(op.results, indexOf(op.results), 0);
        } else {
            // Bare style: the body's elements are the results themselves.
            const QHash<QString, int> index = indexOf(op.results);
            Record record(op.results, index);
            do {
                readField(record, 0);
            } while (nextStartWithin(1));
            values = record.done();
        }
        // Read to the end, so that a reply cut short is an error and not a partial result.
        while (!r_.atEnd() && !r_.hasError()) r_.readNext();
        if (r_.hasError()) return fail(out, r_.errorString());
        out.ok = true;
        out.timeZone = timeZone_;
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

    bool isNil() const {
        const auto nil = r_.attributes().value(kXsiNs, QStringLiteral("nil"));
        return nil == QLatin1String("true") || nil == QLatin1String("1");
    }

    // The properties of one object of a complex type as its elements are read, in the reply's
    // order. Elements come in the order the type declares them, so the one after the last is
    // tried first, without looking its name up.
    class Record {
    public:
        Record(const QList<SchemaElement>& seq, const QHash<QString, int>& index)
            : seq(seq), index_(index), slot_(size_t(seq.size()), -1) {
            properties_.reserve(size_t(seq.size()));
        }
        /// The position in the sequence of the element named so; -1 for one it does not declare.
        int find(QStringView name) {
            const int next = last_ + 1;
            const int i = next < seq.size() && seq[next].name == name ? next : index_.value(name.toString(), -1);
            if (i >= 0) last_ = i;
            return i;
        }
        /// The slot of that element's value, made on its first appearance.
        Value& valueOf(int i) {
            int& at = slot_[size_t(i)];
            if (at < 0) {
                at = int(properties_.size());
                properties_.emplace_back(seq[i].name, Value());
            }
            return properties_[size_t(at)].second;
        }
        Ref<Object> done() { return Object::create(std::move(properties_)); }

        const QList<SchemaElement>& seq;

    private:
        const QHash<QString, int>& index_;
        std::vector<int> slot_;
        std::vector<std::pair<QString, Value>> properties_;
        int last_ = -1;
    };

    Ref<Object> readFields(const QList<SchemaElement>& seq, const QHash<QString, int>& index, int depth) {
        Record record(seq, index);
        while (nextStartWithin(0)) readField(record, depth);
        return record.done();
    }

    void readField(Record& record, int depth) {
        const int i = record.find(r_.name());
        if (i < 0) {
            r_.skipCurrentElement();  // elements the type does not declare are ignored
            return;
        }
        const SchemaElement& e = record.seq[i];
        Value v = value(e, depth + 1);
        Value& slot = record.valueOf(i);
        if (!e.many) {
            slot = std::move(v);
            return;
        }
        if (!slot.ref<Array>()) slot = Value(make<Array>());
        slot.as<Array>()->push(v);
    }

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
            if (t.isArray()) {
                auto list = make<Array>();
                const SchemaElement& item = t.sequence.first();
                while (nextStartWithin(0)) {
                    if (r_.name() == item.name) list->push(value(item, depth + 1));
                    else r_.skipCurrentElement();
                }
                return Value(list);
            }
            return Value(readFields(t.sequence, t.index, depth));
        }
        if (e.scalar == Scalar::Any) return net::soapUntypedContent(markup());
        const QString text = r_.readElementText(QXmlStreamReader::IncludeChildElements);
        switch (e.scalar) {
        case Scalar::String: return Value(text.isNull() ? QStringLiteral("") : text);
        case Scalar::Number:
            return text.trimmed().isEmpty() ? Value(nullptr) : Value(Value::stringToNumber(numberText(text)));
        case Scalar::Boolean: {
            const QString t = text.trimmed();
            if (t.isEmpty()) return Value(nullptr);
            return Value(t == QLatin1String("true") || t == QLatin1String("1"));
        }
        case Scalar::DateTime:
            return text.trimmed().isEmpty() ? Value(nullptr) : net::makeDate(parseDateTime(text, zonelessTimes_, timeZone_));
        case Scalar::Base64: return net::makeBytes(QByteArray::fromBase64(text.toLatin1()));
        case Scalar::Hex: return net::makeBytes(QByteArray::fromHex(text.toLatin1()));
        default: return Value(text);
        }
    }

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
            w.writeCurrentToken(r_);
        }
        return hasElements ? inner.trimmed() : text;
    }

    QXmlStreamReader r_;
    std::optional<int> zonelessTimes_;
    std::optional<int> timeZone_;
};

}  // namespace

DecodedReply SoapDecoder::decodeReply(const OperationInfo& operation, const QByteArray& body, std::optional<int> zonelessTimes) {
    return Reader(body, zonelessTimes).read(operation);
}

}  // namespace rt::soap
