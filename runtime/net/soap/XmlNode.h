#pragma once
// A small element tree for reading a service description: elements with their attributes, text
// and the namespace prefixes in scope (type references in attributes are prefixed names).
// Documents with a DTD are refused, so no entity of any kind is ever expanded or fetched, and
// elements nested deeper than kMaxDepth are refused, so no reader of the tree runs out of stack.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class QByteArray;

namespace rt::soap {

class XmlNode {
public:
    /// Deeper nesting is refused: real descriptions nest a dozen levels, and the readers of the
    /// tree walk it recursively.
    static constexpr int kMaxDepth = 256;

    QString ns;    // namespace URI
    QString name;  // local name
    QHash<QString, QString> attributes;  // unqualified attributes by local name
    QString text;  // text directly inside, concatenated
    std::vector<XmlNode> children;

    XmlNode() = default;
    XmlNode(XmlNode&&) noexcept = default;
    XmlNode& operator=(XmlNode&&) noexcept = default;
    /// Frees the subtree without recursion, however deep it is.
    ~XmlNode();

    /// The document element, or nothing with `error` set.
    static std::unique_ptr<XmlNode> parse(const QByteArray& document, QString* error);

    /// Turns a prefixed name ("q1:InboxModel", or "InboxModel" in the default namespace) into
    /// "{namespace}local" with the prefixes in scope at this element.
    QString resolve(const QString& qname) const;
    QString attribute(const QString& name) const { return attributes.value(name); }
    bool is(const QString& namespaceUri, const QString& localName) const { return ns == namespaceUri && name == localName; }
    /// Child elements with the given namespace and local name.
    std::vector<const XmlNode*> all(const QString& namespaceUri, const QString& localName) const;
    const XmlNode* first(const QString& namespaceUri, const QString& localName) const;

private:
    std::shared_ptr<const QHash<QString, QString>> scope_;
};

/// "{ns}local"
inline QString qualifiedKey(const QString& ns, const QString& local) {
    return QLatin1Char('{') + ns + QLatin1Char('}') + local;
}

}  // namespace rt::soap
