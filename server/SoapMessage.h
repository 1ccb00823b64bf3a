#pragma once
// Reading requests and writing replies and faults.
//
// Requests are read leniently, so any SOAP 1.1 client that follows the description is
// understood: the operation is the first element inside the Body, parameters and fields are
// matched by local name in any order and any namespace, a missing element reads as nil and
// unknown ones are ignored. Documents with a DTD are refused.
#include <QByteArray>
#include <optional>
#include <vector>

#include "ServiceSchema.h"
#include "WireValue.h"

namespace office {

struct XmlElement {
    QString ns;
    QString name;
    QString text;
    bool nil = false;
    std::vector<XmlElement> children;
    const XmlElement* child(const QString& localName) const;
};

/// A fault the server answers with: HTTP 500 and a SOAP fault envelope.
struct SoapFault {
    QString code;    // "s:Client" or "s:Server"
    QString string;  // short English text
    QString detail;  // Persian text meant for the user; empty for none
    /// Detail written as element content instead of text (tests of the client's fault reading).
    QString detailMarkup;
};

class SoapMessage {
public:
    /// The operation name and the parameter elements of a request.
    static std::optional<XmlElement> readRequest(const QByteArray& body, QString* operation, QString* error);
    /// A parameter's value by its declared type; throws a "Bad argument" SoapFault naming it.
    static WireValue read(const XmlElement* element, const QString& type, const QString& parameter);
    /// The element's content as markup.
    static QString markup(const XmlElement& element);

    static QByteArray reply(const OperationDef& op, const WireValue& result, const WireValue& itemCount = {});
    static QByteArray fault(const SoapFault& fault);

    /// xs:dateTime in the server's local time with its offset, never "Z".
    static QString dateTimeText(const QDateTime& t);
};

}  // namespace office
