/*
 * Turns a service description document into the operation, type and endpoint tables that encoding
 * and decoding work from. ServiceDescription::parse builds the XML tree and hands it to a
 * DescriptionReader, which works in stages: schemas are collected as raw declarations joined by
 * string keys, the keys are then resolved into linked SchemaType objects, and last the messages,
 * bindings, port types and services are read against them. The order matters, because an
 * operation's parameter list is copied out of a type that must already be filled. A failure at any
 * stage drops the half-built description and reports a reason.
 */
#include "runtime/net/soap/ServiceDescription.h"

#include <QUrl>

#include "runtime/net/soap/XmlNode.h"

namespace rt::soap {

namespace {

const QString kWsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
// Binding and operation elements exist under both namespaces with the same local names, so a
// lookup must pass the right one: the plain operation carries the name, the SOAP one inside it the
// soapAction.
const QString kWsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

// Maps the local name of an XML Schema built-in to the way its text is converted. The table is
// built on the first call and shared afterwards.
Scalar builtinScalar(const QString& local) {
    static const QHash<QString, Scalar> table = [] {
        QHash<QString, Scalar> t;
        for (const char* n : {"int", "integer", "long", "short", "byte", "unsignedInt", "unsignedLong",
                              "unsignedShort", "unsignedByte", "decimal", "double", "float",
                              "nonNegativeInteger", "positiveInteger", "negativeInteger", "nonPositiveInteger"})
            t.insert(QString::fromLatin1(n), Scalar::Number);
        t.insert(QStringLiteral("boolean"), Scalar::Boolean);
        t.insert(QStringLiteral("dateTime"), Scalar::DateTime);
        t.insert(QStringLiteral("base64Binary"), Scalar::Base64);
        t.insert(QStringLiteral("hexBinary"), Scalar::Hex);
        t.insert(QStringLiteral("anyType"), Scalar::Any);
        t.insert(QStringLiteral("anySimpleType"), Scalar::String);
        return t;
    }();
    // Every other built-in type (string, token, anyURI, date, duration, QName, ...) is text.
    return table.value(local, Scalar::String);
}

// An element as declared, before type references are resolved.
struct RawElement {
    QString name;
    QString ns;
    // Taken from maxOccurs where the element is used; for a reference it belongs to the reference,
    // not to the global declaration.
    bool many = false;
    QString typeKey;  // "{ns}local", "#n", or empty for untyped content
    QString refKey;   // a reference to a global element instead of a declaration
};

// A complex type as declared: its own elements, without those of the base it extends. flatten()
// joins the two once every schema has been read.
struct RawType {
    QList<RawElement> sequence;
    QString baseKey;  // complexContent extension
};

}  // namespace

// Fills one ServiceDescription, as its friend, in a single read(). The raw tables live only as
// long as the reader; the SchemaType objects belong to the description, so the pointers between
// elements and types outlive it.
class DescriptionReader {
public:
    explicit DescriptionReader(ServiceDescription& d) : d_(d) {}

    // Answers false with `error` set when the description cannot be used. By then the description
    // may be partly filled, so the caller must discard it.
    bool read(const XmlNode& root, const QString& address, QString* error) {
        if (!root.is(kWsdlNs, QStringLiteral("definitions"))) {
            *error = QStringLiteral("not a service description (root element %1)").arg(root.name);
            return false;
        }
        // Every inline schema is read before anything is resolved, since a type in one may refer
        // to a type or element in a later one.
        if (const XmlNode* types = root.first(kWsdlNs, QStringLiteral("types")))
            for (const XmlNode* schema : types->all(kXsdNs, QStringLiteral("schema"))) readSchema(*schema);
        // Has to come before the port types: bodyOf() copies a wrapper type's sequence by value,
        // and would copy an empty list from a type not yet filled.
        resolveTypes();

        QHash<QString, QList<QPair<QString, QString>>> messages;  // message key -> (part name, element key)
        const QString tns = root.attribute(QStringLiteral("targetNamespace"));
        for (const XmlNode* m : root.all(kWsdlNs, QStringLiteral("message"))) {
            QList<QPair<QString, QString>> parts;
            // A part that names a type instead of an element keeps an empty element key. bodyOf()
            // finds no global element for it and turns the message down.
            for (const XmlNode* p : m->all(kWsdlNs, QStringLiteral("part")))
                parts.append({p->attribute(QStringLiteral("name")),
                              p->attributes.contains(QStringLiteral("element")) ? p->resolve(p->attribute(QStringLiteral("element")))
                                                                                : QString()});
            messages.insert(qualifiedKey(tns, m->attribute(QStringLiteral("name"))), parts);
        }

        // Operation name to soapAction. The key leaves out the binding, so when two SOAP bindings
        // list the same operation, the later one's action stands.
        QHash<QString, QString> actions;
        for (const XmlNode* b : root.all(kWsdlNs, QStringLiteral("binding"))) {
            if (!b->first(kWsdlSoapNs, QStringLiteral("binding"))) continue;  // SOAP 1.1 bindings only
            for (const XmlNode* op : b->all(kWsdlNs, QStringLiteral("operation")))
                if (const XmlNode* so = op->first(kWsdlSoapNs, QStringLiteral("operation")))
                    actions.insert(op->attribute(QStringLiteral("name")), so->attribute(QStringLiteral("soapAction")));
        }

        for (const XmlNode* pt : root.all(kWsdlNs, QStringLiteral("portType"))) {
            for (const XmlNode* op : pt->all(kWsdlNs, QStringLiteral("operation"))) {
                OperationInfo info;
                info.name = op->attribute(QStringLiteral("name"));
                // The first port type to declare a name wins; a repeat in a later one, or an
                // overload in the same one, is skipped.
                if (d_.operations_.contains(info.name)) continue;
                info.soapAction = actions.value(info.name);
                const XmlNode* in = op->first(kWsdlNs, QStringLiteral("input"));
                const XmlNode* out = op->first(kWsdlNs, QStringLiteral("output"));
                // An unknown message name yields an empty part list, which bodyOf() refuses, so a
                // missing input and a dangling reference end in the same error. One such operation
                // rejects the whole description.
                if (!in || !bodyOf(messages.value(in->resolve(in->attribute(QStringLiteral("message")))), info.request,
                                   info.parameters)) {
                    *error = QStringLiteral("operation %1 has no usable request message").arg(info.name);
                    return false;
                }
                // The reply is optional and bodyOf()'s answer is not checked. Without an output
                // the response name and results stay empty, and the decoder then answers null for
                // the call.
                if (out)
                    bodyOf(messages.value(out->resolve(out->attribute(QStringLiteral("message")))), info.response,
                           info.results);
                d_.order_.append(info.name);
                d_.operations_.insert(info.name, std::move(info));
            }
        }

        for (const XmlNode* service : root.all(kWsdlNs, QStringLiteral("service"))) {
            for (const XmlNode* port : service->all(kWsdlNs, QStringLiteral("port"))) {
                if (const XmlNode* a = port->first(kWsdlSoapNs, QStringLiteral("address"))) {
                    // The location may be relative: "call" in a description loaded from /api/desc
                    // resolves to /api/call. The first port with a SOAP address settles the
                    // endpoint, and the check after the inner loop keeps later services from
                    // replacing it.
                    d_.endpoint_ = QUrl(address).resolved(QUrl(a->attribute(QStringLiteral("location")))).toString();
                    break;
                }
            }
            if (!d_.endpoint_.isEmpty()) break;
        }
        if (d_.endpoint_.isEmpty()) {
            *error = QStringLiteral("the description names no SOAP address");
            return false;
        }
        return true;
    }

private:
    void readSchema(const XmlNode& schema) {
        const QString tns = schema.attribute(QStringLiteral("targetNamespace"));
        const bool qualified = schema.attribute(QStringLiteral("elementFormDefault")) == QLatin1String("qualified");
        // Several schemas may share a target namespace; it is listed once, in order of first
        // appearance.
        if (!d_.namespaces_.contains(tns) && !tns.isEmpty()) d_.namespaces_.append(tns);
        for (const XmlNode& c : schema.children) {
            if (c.ns != kXsdNs) continue;
            const QString key = qualifiedKey(tns, c.attribute(QStringLiteral("name")));
            if (c.name == QLatin1String("complexType")) {
                rawTypes_.insert(key, readComplex(c, tns, qualified));
            } else if (c.name == QLatin1String("simpleType")) {
                simpleBases_.insert(key, simpleBase(c));
            } else if (c.name == QLatin1String("element")) {
                RawElement e = readElement(c, tns, true);
                globals_.insert(key, e);
            }
        }
    }

    // Answers one step of a simple type's restriction chain, the key of its direct base.
    // applyType() follows the chain to its end.
    QString simpleBase(const XmlNode& simple) {
        if (const XmlNode* r = simple.first(kXsdNs, QStringLiteral("restriction")))
            return r->resolve(r->attribute(QStringLiteral("base")));
        return qualifiedKey(kXsdNs, QStringLiteral("string"));  // lists and unions travel as text
    }

    // Reads a declaration or a reference. `qualified` is the setting inherited from the caller,
    // which the element's own form attribute overrides. A reference records just its key and
    // maxOccurs, because its target may not have been read yet.
    RawElement readElement(const XmlNode& el, const QString& tns, bool qualified) {
        RawElement e;
        if (el.attributes.contains(QStringLiteral("ref"))) {
            e.refKey = el.resolve(el.attribute(QStringLiteral("ref")));
        } else {
            e.name = el.attribute(QStringLiteral("name"));
            const QString form = el.attribute(QStringLiteral("form"));
            const bool q = form.isEmpty() ? qualified : form == QLatin1String("qualified");
            e.ns = q ? tns : QString();
            if (el.attributes.contains(QStringLiteral("type"))) {
                e.typeKey = el.resolve(el.attribute(QStringLiteral("type")));
            } else if (const XmlNode* ct = el.first(kXsdNs, QStringLiteral("complexType"))) {
                // Inline types get made-up keys "#1", "#2" and so on. They cannot clash with
                // "{ns}name" keys, and the counter is shared with inline simple types so that one
                // key never stands in both tables.
                e.typeKey = QStringLiteral("#%1").arg(++anonymous_);
                rawTypes_.insert(e.typeKey, readComplex(*ct, tns, qualified));
            } else if (const XmlNode* st = el.first(kXsdNs, QStringLiteral("simpleType"))) {
                e.typeKey = QStringLiteral("#%1").arg(++anonymous_);
                simpleBases_.insert(e.typeKey, simpleBase(*st));
            }
        }
        const QString maxOccurs = el.attribute(QStringLiteral("maxOccurs"));
        // "unbounded" needs its own test because toInt() gives 0 for it. An absent maxOccurs also
        // gives 0 and counts as single; "1" is single, "5" is many.
        e.many = maxOccurs == QLatin1String("unbounded") || maxOccurs.toInt() > 1;
        return e;
    }

    // An extension records its base and lists just what it adds. A restriction restates the
    // content it keeps, so it is read like a plain type and its base is not recorded; recording it
    // would list the elements twice.
    RawType readComplex(const XmlNode& ct, const QString& tns, bool qualified) {
        RawType t;
        const XmlNode* body = &ct;
        if (const XmlNode* cc = ct.first(kXsdNs, QStringLiteral("complexContent"))) {
            if (const XmlNode* ext = cc->first(kXsdNs, QStringLiteral("extension"))) {
                t.baseKey = ext->resolve(ext->attribute(QStringLiteral("base")));
                body = ext;
            } else if (const XmlNode* res = cc->first(kXsdNs, QStringLiteral("restriction"))) {
                body = res;
            }
        }
        collectParticles(*body, tns, qualified, t.sequence);
        return t;
    }

    // Flattens nested groups into one list in document order: a sequence of a and a choice of b or
    // c gives a, b, c. Alternatives of a choice are thus listed side by side, and the reply shows
    // which one was sent.
    void collectParticles(const XmlNode& group, const QString& tns, bool qualified, QList<RawElement>& out) {
        for (const XmlNode& c : group.children) {
            if (c.ns != kXsdNs) continue;
            if (c.name == QLatin1String("element")) out.append(readElement(c, tns, qualified));
            else if (c.name == QLatin1String("sequence") || c.name == QLatin1String("all") || c.name == QLatin1String("choice"))
                collectParticles(c, tns, qualified, out);
        }
    }

    // Creates every complex type, then fills their sequences, so that types may refer to each
    // other (and to themselves) in any order.
    void resolveTypes() {
        for (auto it = rawTypes_.cbegin(); it != rawTypes_.cend(); ++it) {
            auto t = std::make_unique<SchemaType>();
            t->key = it.key();
            d_.types_.emplace(it.key(), std::move(t));
        }
        for (auto it = rawTypes_.cbegin(); it != rawTypes_.cend(); ++it) {
            SchemaType& t = *d_.types_.at(it.key());
            QList<RawElement> flat;
            // Inherited elements come first: a base with id and name, extended by price, gives id,
            // name, price.
            flatten(it.key(), flat, 0);
            for (const RawElement& raw : flat) {
                SchemaElement e = resolveElement(raw);
                // The size before the append is the position the element is about to take, so
                // these two lines must stay in this order.
                t.index.insert(e.name, int(t.sequence.size()));
                t.sequence.append(e);
            }
        }
    }

    void flatten(const QString& key, QList<RawElement>& out, int depth) {
        auto it = rawTypes_.constFind(key);
        // An unknown base contributes nothing. The depth limit ends the recursion for types that
        // extend each other in a circle.
        if (it == rawTypes_.cend() || depth > 32) return;
        if (!it->baseKey.isEmpty()) flatten(it->baseKey, out, depth + 1);
        out.append(it->sequence);
    }

    // Takes its argument by value because a reference is replaced by the global declaration it
    // names. The reference's own repeat flag is saved first and put back, since the global
    // declaration knows nothing of how often it is used.
    SchemaElement resolveElement(RawElement raw) {
        if (!raw.refKey.isEmpty()) {
            const bool many = raw.many;
            raw = globals_.value(raw.refKey);
            raw.many = many;
        }
        SchemaElement e;
        e.name = raw.name;
        e.ns = raw.ns;
        e.many = raw.many;
        applyType(e, raw.typeKey);
        return e;
    }

    void applyType(SchemaElement& e, QString typeKey) {
        // Walks restrictions down to a type that is not a simple one of the schemas: a Code type
        // restricting xs:int ends at the key of int and becomes a Number. The guard stops a chain
        // that loops.
        for (int guard = 0; guard < 16 && simpleBases_.contains(typeKey); ++guard) typeKey = simpleBases_.value(typeKey);
        if (typeKey.isEmpty()) {
            e.scalar = Scalar::Any;
        } else if (auto it = d_.types_.find(typeKey); it != d_.types_.end()) {
            e.scalar = Scalar::None;
            // The pointed-to type may still be empty while resolveTypes() runs, which is how a
            // type can contain itself. The object is held by unique_ptr, so its address stays put
            // when the table grows.
            e.complex = it->second.get();
        } else if (typeKey.startsWith(QLatin1Char('{') + kXsdNs + QLatin1Char('}'))) {
            // Cuts the namespace and its two braces off the key, leaving the local name.
            e.scalar = builtinScalar(typeKey.mid(kXsdNs.size() + 2));
        } else {
            // A type the description does not define (a type of another namespace's schema that
            // was not included): its content is handed over untyped.
            e.scalar = Scalar::Any;
        }
    }

    // The body of a document/literal message: one part naming a wrapper element whose type lists
    // the parameters, or (bare style) several parts that are the body's elements themselves.
    bool bodyOf(const QList<QPair<QString, QString>>& parts, SchemaElement& wrapper, QList<SchemaElement>& inner) {
        if (parts.isEmpty()) return false;
        if (parts.size() == 1 && globals_.contains(parts.first().second)) {
            wrapper = resolveElement(globals_.value(parts.first().second));
            // A wrapper of simple type has no inner elements, so `inner` stays empty and the
            // message still counts as usable.
            if (wrapper.complex) inner = wrapper.complex->sequence;
            return true;
        }
        // `wrapper` is left untouched here. Its empty name is what later tells the decoder that
        // the reply is in bare style.
        for (const auto& p : parts) {
            if (!globals_.contains(p.second)) return false;
            inner.append(resolveElement(globals_.value(p.second)));
        }
        return true;
    }

    ServiceDescription& d_;
    QHash<QString, RawType> rawTypes_;
    QHash<QString, QString> simpleBases_;
    QHash<QString, RawElement> globals_;
    // Last number given to an inline type.
    int anonymous_ = 0;
};

// Answers the finished description as const, so it can be shared without being changed. `error`
// may be null, and is written only on failure, with the reason from the XML parser or from read().
std::shared_ptr<const ServiceDescription> ServiceDescription::parse(const QByteArray& document, const QString& address,
                                                                     QString* error) {
    QString err;
    std::unique_ptr<XmlNode> root = XmlNode::parse(document, &err);
    auto d = std::make_shared<ServiceDescription>();
    if (root) {
        DescriptionReader reader(*d);
        if (reader.read(*root, address, &err)) return d;
    }
    if (error) *error = err;
    return nullptr;
}

// Answers null for an unknown name. The pointer leads into this description's table, so the caller
// must keep the description alive while using it.
const OperationInfo* ServiceDescription::operation(const QString& name) const {
    auto it = operations_.constFind(name);
    return it == operations_.cend() ? nullptr : &*it;
}

}  // namespace rt::soap
