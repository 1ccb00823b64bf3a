#pragma once
// What a service description (WSDL 1.1 with inline XML Schema) says about a SOAP 1.1
// document/literal service: its endpoint, each operation's action and the elements of its
// request and reply, and the schema types those elements have. Read once per load; the encoder
// and decoder work from it.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>

class QByteArray;

namespace rt::soap {

inline const QString kSoapEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString kXsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

struct SchemaType;

/// How a simple value is written and read.
enum class Scalar { None, String, Number, Boolean, DateTime, Base64, Hex, Any };

struct SchemaElement {
    QString name;   // local name
    QString ns;     // namespace it is written in; empty when unqualified
    bool many = false;  // maxOccurs above 1
    Scalar scalar = Scalar::Any;         // for simple content
    const SchemaType* complex = nullptr;  // for complex content (then scalar is None)
};

struct SchemaType {
    QString key;  // "{ns}name", or "#n" for an anonymous type
    QList<SchemaElement> sequence;
    QHash<QString, int> index;  // local name -> position in sequence
    /// A list type: one element that may repeat.
    bool isArray() const { return sequence.size() == 1 && sequence.first().many; }
};

struct OperationInfo {
    QString name;
    QString soapAction;
    /// The request's body element (the wrapper named after the operation) and the positional
    /// parameters inside it, in the description's order.
    SchemaElement request;
    QList<SchemaElement> parameters;
    /// The reply's body element and the elements inside it.
    SchemaElement response;
    QList<SchemaElement> results;
};

class ServiceDescription {
public:
    /// Reads a description; nothing with `error` set when it is not one this client can use.
    static std::shared_ptr<const ServiceDescription> parse(const QByteArray& document, const QString& address,
                                                           QString* error);

    const OperationInfo* operation(const QString& name) const;
    QStringList operationNames() const { return order_; }
    /// Where requests go: the port's address, resolved against the description's own address.
    const QString& endpoint() const { return endpoint_; }
    /// Target namespaces of the schemas, for declaring prefixes once per request.
    const QStringList& namespaces() const { return namespaces_; }

private:
    friend class DescriptionReader;
    QHash<QString, OperationInfo> operations_;
    QStringList order_;
    QString endpoint_;
    QStringList namespaces_;
    std::unordered_map<QString, std::unique_ptr<SchemaType>> types_;
};

}  // namespace rt::soap
