/*
 * Builds an element tree from XML text and answers lookups on it. parse reads the stream token by
 * token and keeps two stacks in step, one of the open elements and one of the prefix maps in
 * force, and each node shares the map of its own scope. An error raised on the way ends the loop,
 * and the partial tree is discarded. resolve later uses the stored map to expand prefixed names,
 * while all and first search direct children only.
 */
#include "runtime/net/soap/XmlNode.h"

#include <QXmlStreamReader>

namespace rt::soap {

XmlNode::~XmlNode() {
    // Children are taken apart one level at a time into one flat list, so that each node freed
    // here has no children left to free.
    std::vector<XmlNode> pending = std::move(children);
    while (!pending.empty()) {
        XmlNode last = std::move(pending.back());
        pending.pop_back();
        for (XmlNode& c : last.children) pending.push_back(std::move(c));
        // Only moved-from shells without children remain here, so destroying them goes no deeper.
        last.children.clear();
    }
}

std::unique_ptr<XmlNode> XmlNode::parse(const QByteArray& document, QString* error) {
    QXmlStreamReader r(document);
    std::unique_ptr<XmlNode> root;
    std::vector<XmlNode*> stack;
    std::vector<std::shared_ptr<const QHash<QString, QString>>> scopes{std::make_shared<const QHash<QString, QString>>()};

    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            r.raiseError(QStringLiteral("documents with a DTD are not accepted"));
            break;
        case QXmlStreamReader::EntityReference:
            r.raiseError(QStringLiteral("unresolved entity reference &%1;").arg(r.name()));
            break;
        case QXmlStreamReader::StartElement: {
            auto scope = scopes.back();
            const auto decls = r.namespaceDeclarations();
            // Only an element that declares prefixes gets its own copy of the map; the others
            // share their parent's. A default namespace is stored under the empty prefix.
            if (!decls.isEmpty()) {
                auto next = std::make_shared<QHash<QString, QString>>(*scope);
                for (const auto& d : decls) next->insert(d.prefix().toString(), d.namespaceUri().toString());
                scope = next;
            }
            if (stack.size() >= size_t(kMaxDepth)) {
                r.raiseError(QStringLiteral("elements nested more than %1 deep").arg(kMaxDepth));
                break;
            }
            scopes.push_back(scope);
            XmlNode node;
            node.ns = r.namespaceUri().toString();
            node.name = r.name().toString();
            node.scope_ = scope;
            for (const auto& a : r.attributes())
                if (a.namespaceUri().isEmpty()) node.attributes.insert(a.name().toString(), a.value().toString());
            if (stack.empty()) {
                root = std::make_unique<XmlNode>(std::move(node));
                stack.push_back(root.get());
            } else {
                stack.back()->children.push_back(std::move(node));
                // A sibling is added only after this child has been popped, so no pointer on the
                // stack refers to an element that push_back may move.
                stack.push_back(&stack.back()->children.back());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            scopes.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!stack.empty() && !r.isWhitespace()) stack.back()->text += r.text();
            break;
        default:
            break;
        }
    }
    if (r.hasError() || !root) {
        if (error)
            *error = r.hasError() ? QStringLiteral("line %1: %2").arg(r.lineNumber()).arg(r.errorString())
                                  : QStringLiteral("empty document");
        return nullptr;
    }
    return root;
}

// An unprefixed name looks up the empty prefix and so gets the default namespace if one is in
// scope. With p bound to X, "p:Item" gives "{X}Item"; with p unbound it gives "{}Item".
QString XmlNode::resolve(const QString& qname) const {
    const qsizetype colon = qname.indexOf(QLatin1Char(':'));
    const QString prefix = colon < 0 ? QString() : qname.left(colon);
    const QString local = colon < 0 ? qname : qname.mid(colon + 1);
    const QString ns = scope_ ? scope_->value(prefix) : QString();
    return qualifiedKey(ns, local);
}

// The pointers lead into children and hold only while that vector is left unchanged.
std::vector<const XmlNode*> XmlNode::all(const QString& namespaceUri, const QString& localName) const {
    std::vector<const XmlNode*> out;
    for (const XmlNode& c : children)
        if (c.is(namespaceUri, localName)) out.push_back(&c);
    return out;
}

const XmlNode* XmlNode::first(const QString& namespaceUri, const QString& localName) const {
    for (const XmlNode& c : children)
        if (c.is(namespaceUri, localName)) return &c;
    return nullptr;
}

}  // namespace rt::soap
