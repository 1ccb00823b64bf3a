/*
 * Turns a list of operations into one WSDL document held in a byte array. The static entry point
 * builds a short-lived Writer, which first walks parameter and result types to gather the records
 * and arrays they reach, then streams the document from top to bottom. The parts are joined by
 * name: the binding and port refer to the port type and binding, operations to messages, messages
 * to wrapper elements, and wrappers to the gathered types. A name built in one place must
 * therefore be built the same way wherever it is referred to.
 */
#include "WsdlWriter.h"

#include <QSet>
#include <functional>
#include <QXmlStreamWriter>

namespace office {

namespace {

const QString kWsdl = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString kWsdlSoap = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

// Serves one document: the stream writer appends straight to the caller's array, and the type
// lists gathered at the start feed the schemas written later. Elements must be closed in the order
// they were opened, so the helpers are balanced, except startSchema(), which leaves its element
// open.
class Writer {
public:
    Writer(QByteArray* out, const QList<OperationDef>& ops) : w_(out), ops_(ops) {}

    void write(const QString& endpoint) {
        // Has to run before the schemas are written, because contractSchema() and arraysSchema()
        // loop over the lists it fills.
        collectTypes();
        w_.writeStartDocument();
        // Declared before the first start element, these prefixes land on the root. They are fixed
        // here because attribute values such as "tns:..." or "q1:..." are plain text to the stream
        // writer, which would not notice a prefix that is undeclared or renamed.
        w_.writeNamespace(kWsdl, QStringLiteral("wsdl"));
        w_.writeNamespace(kWsdlSoap, QStringLiteral("soap"));
        w_.writeNamespace(kXsNs, QStringLiteral("xs"));
        w_.writeNamespace(kServiceNs, QStringLiteral("tns"));
        w_.writeNamespace(kContractNs, QStringLiteral("q1"));
        w_.writeNamespace(kArraysNs, QStringLiteral("q2"));
        w_.writeStartElement(kWsdl, QStringLiteral("definitions"));
        w_.writeAttribute(QStringLiteral("name"), QStringLiteral("MobileAppService"));
        w_.writeAttribute(QStringLiteral("targetNamespace"), kServiceNs);

        w_.writeStartElement(kWsdl, QStringLiteral("types"));
        serviceSchema();
        contractSchema();
        arraysSchema();
        w_.writeEndElement();

        // The input message points at the wrapper element named after the operation and the output
        // message at the one with "Response" added. serviceSchema() writes both elements under
        // exactly these names.
        for (const OperationDef& op : ops_) {
            message(op.name + QStringLiteral("_InputMessage"), op.name);
            message(op.name + QStringLiteral("_OutputMessage"), op.name + QStringLiteral("Response"));
        }

        w_.writeStartElement(kWsdl, QStringLiteral("portType"));
        w_.writeAttribute(QStringLiteral("name"), kContractName);
        for (const OperationDef& op : ops_) {
            w_.writeStartElement(kWsdl, QStringLiteral("operation"));
            w_.writeAttribute(QStringLiteral("name"), op.name);
            // An empty element takes the attributes written right after it and needs no end call,
            // so the writeEndElement() below closes the operation.
            w_.writeEmptyElement(kWsdl, QStringLiteral("input"));
            // Must equal the name message() composes: contract name, underscore, operation name,
            // then "_InputMessage" or "_OutputMessage".
            w_.writeAttribute(QStringLiteral("message"), QStringLiteral("tns:%1_%2_InputMessage").arg(kContractName, op.name));
            w_.writeEmptyElement(kWsdl, QStringLiteral("output"));
            w_.writeAttribute(QStringLiteral("message"), QStringLiteral("tns:%1_%2_OutputMessage").arg(kContractName, op.name));
            w_.writeEndElement();
        }
        w_.writeEndElement();

        // Used three times: as the binding's name, as the port's name and, behind "tns:", as the
        // port's reference to the binding.
        const QString binding = QStringLiteral("BasicHttpBinding_") + kContractName;
        w_.writeStartElement(kWsdl, QStringLiteral("binding"));
        w_.writeAttribute(QStringLiteral("name"), binding);
        w_.writeAttribute(QStringLiteral("type"), QStringLiteral("tns:") + kContractName);
        w_.writeEmptyElement(kWsdlSoap, QStringLiteral("binding"));
        w_.writeAttribute(QStringLiteral("transport"), QStringLiteral("http://schemas.xmlsoap.org/soap/http"));
        for (const OperationDef& op : ops_) {
            w_.writeStartElement(kWsdl, QStringLiteral("operation"));
            w_.writeAttribute(QStringLiteral("name"), op.name);
            w_.writeEmptyElement(kWsdlSoap, QStringLiteral("operation"));
            // No separator is put between the namespace and the contract name, so one has to come
            // from the end of kServiceNs. The slash added here stands between contract and
            // operation.
            w_.writeAttribute(QStringLiteral("soapAction"), kServiceNs + kContractName + QLatin1Char('/') + op.name);
            w_.writeAttribute(QStringLiteral("style"), QStringLiteral("document"));
            for (const char* dir : {"input", "output"}) {
                w_.writeStartElement(kWsdl, QString::fromLatin1(dir));
                w_.writeEmptyElement(kWsdlSoap, QStringLiteral("body"));
                w_.writeAttribute(QStringLiteral("use"), QStringLiteral("literal"));
                w_.writeEndElement();
            }
            w_.writeEndElement();
        }
        w_.writeEndElement();

        w_.writeStartElement(kWsdl, QStringLiteral("service"));
        w_.writeAttribute(QStringLiteral("name"), QStringLiteral("MobileAppService"));
        w_.writeStartElement(kWsdl, QStringLiteral("port"));
        w_.writeAttribute(QStringLiteral("name"), binding);
        w_.writeAttribute(QStringLiteral("binding"), QStringLiteral("tns:") + binding);
        w_.writeEmptyElement(kWsdlSoap, QStringLiteral("address"));
        w_.writeAttribute(QStringLiteral("location"), endpoint);
        w_.writeEndElement();
        w_.writeEndElement();

        w_.writeEndElement();
        w_.writeEndDocument();
    }

private:
    // Gives the qualified name to put in a type attribute. Builtin names are returned unchanged
    // because they already carry their prefix, as "xs:int" does; other types get q2 when they
    // belong to the arrays namespace and q1 otherwise.
    static QString ref(const QString& type) {
        if (ServiceSchema::isBuiltin(type)) return type;
        return (ServiceSchema::namespaceOf(type) == kArraysNs ? QStringLiteral("q2:") : QStringLiteral("q1:")) + type;
    }

    // Every record and list type an operation reaches, directly or through fields.
    void collectTypes() {
        // A std::function rather than a plain lambda, since it has to call itself by name.
        std::function<void(const QString&)> visit = [&](const QString& type) {
            if (ServiceSchema::isBuiltin(type)) return;
            if (ServiceSchema::isArray(type)) {
                if (arrays_.contains(type)) return;
                // Recorded before its item type is visited, as records are before their fields. A
                // type that leads back to itself is then found in the list and the recursion ends.
                arrays_.append(type);
                visit(ServiceSchema::itemType(type));
                return;
            }
            if (records_.contains(type)) return;
            records_.append(type);
            // A record without a definition stays in the list, and contractSchema() writes it with
            // an empty sequence, so references to it still resolve.
            if (const TypeDef* t = ServiceSchema::type(type))
                for (const FieldDef& f : t->fields) visit(f.type);
        };
        for (const OperationDef& op : ops_) {
            for (const FieldDef& p : op.parameters) visit(p.type);
            visit(op.resultType);
        }
    }

    // Declares a field, parameter or list item that may be absent or nil, which matches requests
    // being read with missing elements as nil. With `many` set it may also repeat without limit,
    // as list items need.
    void element(const QString& name, const QString& type, bool many = false) {
        w_.writeEmptyElement(kXsNs, QStringLiteral("element"));
        w_.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        if (many) w_.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
        w_.writeAttribute(QStringLiteral("name"), name);
        w_.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        w_.writeAttribute(QStringLiteral("type"), ref(type));
    }

    // Leaves the schema element open; the caller adds the content and then ends it.
    void startSchema(const QString& ns) {
        w_.writeStartElement(kXsNs, QStringLiteral("schema"));
        w_.writeAttribute(QStringLiteral("elementFormDefault"), QStringLiteral("qualified"));
        w_.writeAttribute(QStringLiteral("targetNamespace"), ns);
    }

    // Writes a global element with an unnamed type inside, the form document/literal wrapped
    // messages use. The three end calls close the sequence, the complexType and the element.
    void wrapper(const QString& name, const QList<FieldDef>& fields) {
        w_.writeStartElement(kXsNs, QStringLiteral("element"));
        w_.writeAttribute(QStringLiteral("name"), name);
        w_.writeStartElement(kXsNs, QStringLiteral("complexType"));
        w_.writeStartElement(kXsNs, QStringLiteral("sequence"));
        for (const FieldDef& f : fields) element(f.name, f.type);
        w_.writeEndElement();
        w_.writeEndElement();
        w_.writeEndElement();
    }

    void serviceSchema() {
        startSchema(kServiceNs);
        // Imports must come before the declarations in a schema. They carry no location because
        // the imported schemas are inline in the same document.
        for (const QString& ns : {kContractNs, kArraysNs}) {
            w_.writeEmptyElement(kXsNs, QStringLiteral("import"));
            w_.writeAttribute(QStringLiteral("namespace"), ns);
        }
        for (const OperationDef& op : ops_) {
            wrapper(op.name, op.parameters);
            // The result comes first and a paged operation adds itemCount after it. The type is a
            // sequence, so this order is part of the contract with clients.
            QList<FieldDef> results{{op.name + QStringLiteral("Result"), op.resultType}};
            if (op.paged) results.append({QStringLiteral("itemCount"), QStringLiteral("xs:int")});
            wrapper(op.name + QStringLiteral("Response"), results);
        }
        w_.writeEndElement();
    }

    // Writes a named complexType followed by a global nillable element of the same name. `body`
    // runs while the sequence is open and must close whatever it opens itself.
    void namedType(const QString& name, const std::function<void()>& body) {
        w_.writeStartElement(kXsNs, QStringLiteral("complexType"));
        w_.writeAttribute(QStringLiteral("name"), name);
        w_.writeStartElement(kXsNs, QStringLiteral("sequence"));
        body();
        w_.writeEndElement();
        w_.writeEndElement();
        w_.writeEmptyElement(kXsNs, QStringLiteral("element"));
        w_.writeAttribute(QStringLiteral("name"), name);
        w_.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        w_.writeAttribute(QStringLiteral("type"), ref(name));
    }

    void contractSchema() {
        startSchema(kContractNs);
        w_.writeEmptyElement(kXsNs, QStringLiteral("import"));
        // Needed because record fields and list items here may refer to q2 types.
        w_.writeAttribute(QStringLiteral("namespace"), kArraysNs);
        for (const QString& name : records_) {
            const TypeDef* t = ServiceSchema::type(name);
            namedType(name, [&] {
                if (t)
                    for (const FieldDef& f : t->fields) element(f.name, f.type);
            });
        }
        // Arrays of both namespaces share one list, so this loop and the one in arraysSchema()
        // each pick out their own.
        for (const QString& name : arrays_) {
            if (ServiceSchema::namespaceOf(name) != kContractNs) continue;
            namedType(name, [&] { element(ServiceSchema::itemElement(name), ServiceSchema::itemType(name), true); });
        }
        w_.writeEndElement();
    }

    // This schema has no import, which suffices as long as its item types are builtin or belong to
    // this same namespace.
    void arraysSchema() {
        startSchema(kArraysNs);
        for (const QString& name : arrays_) {
            if (ServiceSchema::namespaceOf(name) != kArraysNs) continue;
            namedType(name, [&] { element(ServiceSchema::itemElement(name), ServiceSchema::itemType(name), true); });
        }
        w_.writeEndElement();
    }

    void message(const QString& suffix, const QString& element) {
        w_.writeStartElement(kWsdl, QStringLiteral("message"));
        w_.writeAttribute(QStringLiteral("name"), kContractName + QLatin1Char('_') + suffix);
        w_.writeEmptyElement(kWsdl, QStringLiteral("part"));
        w_.writeAttribute(QStringLiteral("name"), QStringLiteral("parameters"));
        w_.writeAttribute(QStringLiteral("element"), QStringLiteral("tns:") + element);
        w_.writeEndElement();
    }

    QXmlStreamWriter w_;
    // A reference, not a copy: the list must outlive the Writer. The static write() below meets
    // this by using the Writer within a single statement.
    const QList<OperationDef>& ops_;
    QStringList records_;
    QStringList arrays_;
};

}  // namespace

QByteArray WsdlWriter::write(const QList<OperationDef>& operations, const QString& endpoint) {
    QByteArray out;
    Writer(&out, operations).write(endpoint);
    return out;
}

}  // namespace office
