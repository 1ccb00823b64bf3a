#include "runtime/net/ValueBridge.h"

#include "runtime/core/Error.h"
#include "runtime/lang/Date.h"
#include "runtime/lang/XmlList.h"
#include "runtime/system/Log.h"

namespace rt::net {

namespace {

// The least a byte array needs to be for the network layer: bytes and a read position. It is not
// registered by name, so the runtime's own byte array class takes the name when it is present.
class NetBytes : public Object {
    RT_OBJECT("rt.utils::ByteArray")
public:
    explicit NetBytes(QByteArray b) : bytes(std::move(b)) {}
    QByteArray bytes;
    QString toString() const override { return QString::fromUtf8(bytes); }
};

}  // namespace

Value makeDate(double ms) { return Value(Date::fromTime(ms)); }

std::optional<double> dateTimeOf(const Value& v) {
    if (auto* d = v.as<Date>()) return d->time();
    return std::nullopt;
}

Value makeBytes(const QByteArray& bytes) { return Value(make<NetBytes>(bytes)); }

std::optional<QByteArray> bytesOf(const Value& v) {
    if (auto* b = v.as<NetBytes>()) return b->bytes;
    return std::nullopt;
}

bool writeBytesAt(const Value& target, qsizetype offset, const QByteArray& bytes) {
    auto* b = target.as<NetBytes>();
    if (!b || offset < 0) return false;
    if (b->bytes.size() < offset + bytes.size()) b->bytes.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), b->bytes.begin() + offset);
    return true;
}

Value soapUntypedContent(const QString& xmlText) {
    try {
        return Value(XMLList::parse(xmlText));
    } catch (const Error& e) {
        trace(QStringLiteral("untyped reply content is not XML: ") + e.toString());
        return Value(xmlText);
    }
}

}  // namespace rt::net
