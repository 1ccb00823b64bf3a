#pragma once
// One XML node as the original runtime's E4X sees it: an element, a text node or an attribute.
//
//   Ref<XML> page = XML::parse(text);                    // throws TypeError on malformed text
//   QString title = page->child("title")->toString();    // "" when there is no title
//   QString id = page->attr("id");                        // "" when there is no id
//   page->setChild("music", url);                         // x.music = url
//   page->setAttribute("id", 7);                          // x.@id = 7
//
// Parsing follows the original defaults: element text is trimmed and white-space-only text is
// dropped, comments and processing instructions are dropped, attribute values stay as written,
// only the predefined entities and character references are read (a DOCTYPE is skipped, so an
// entity it declares is an undeclared entity and the text is refused; nothing is ever fetched).
//
// Names follow E4X: a plain name given to child(), elements(), attribute() or removeChildren()
// matches nodes of that local name in no namespace, so the children of a root that declares a
// default namespace are not found by plain name (give the namespace, or "*"). name() is the
// qualified name as the original prints it: "uri::local", or just the local name without a
// namespace.
//
// Children are owned by their element; parent() is a back pointer that is cleared when the
// element goes away. A node handed to appendChild() that already has a parent is copied, so a
// node is never in two places.
#include <QString>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/lang/XmlList.h"

namespace rt {

class XML : public Object {
    RT_OBJECT("XML")
public:
    enum class Kind { Element, Text, Attribute };

    /// Text with elements nested deeper than this is refused, so hostile text cannot exhaust
    /// the stack of the code that walks the tree.
    static constexpr int maxDepth = 512;

    /// Parses one node. Text without markup ("Server busy") is a text node, empty text an empty
    /// text node; an XML declaration, a DOCTYPE, comments and white space around the element are
    /// ignored. More than one top-level node, or text that is not well formed, throws TypeError.
    static Ref<XML> parse(const QString& text);
    /// A new element without namespace, attributes or children.
    static Ref<XML> element(const QString& localName);
    /// A new text node.
    static Ref<XML> textNode(const QString& text);

    ~XML() override;

    Kind kind() const { return kind_; }
    /// "element", "text" or "attribute".
    QString nodeKind() const;

    // ---- names ----
    /// The name without prefix; null for a text node.
    QString localName() const;
    /// "uri::local" in a namespace, else the local name; null for a text node.
    QString name() const;
    /// The namespace URI, "" when there is none.
    QString namespaceURI() const;
    /// The prefix the name was written with, "" for none.
    QString prefix() const;
    /// Renames the node; the new name is in no namespace, as a plain name is in E4X.
    void setName(const QString& localName);

    // ---- navigation ----
    /// Child elements of that local name in no namespace; "*" gives every child, text included.
    Ref<XMLList> child(const QString& name) const;
    /// Child elements of that local name in the given namespace ("*" matches any namespace).
    Ref<XMLList> child(const QString& localName, const QString& namespaceURI) const;
    /// Child elements only; "*" gives every child element.
    Ref<XMLList> elements(const QString& name = QStringLiteral("*")) const;
    /// Every child node in document order, text nodes included.
    Ref<XMLList> children() const;
    /// The text child nodes.
    Ref<XMLList> text() const;
    /// The attribute of that local name in no namespace ("*": all), an empty list when absent.
    Ref<XMLList> attribute(const QString& name) const;
    Ref<XMLList> attributes() const;
    /// The attribute's value, "" when absent.
    QString attr(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    /// The element that holds this node (for an attribute, its element); null at the top.
    Ref<XML> parent() const;
    /// The namespaces declared on this element, as (prefix, uri) pairs in the order written.
    const std::vector<std::pair<QString, QString>>& namespaceDeclarations() const { return nsDecls_; }

    // ---- content ----
    /// An element with child elements; text and attributes never have complex content.
    bool hasComplexContent() const;
    bool hasSimpleContent() const { return !hasComplexContent(); }
    /// The string value: text of a simple element (its text children joined), the markup of a
    /// complex one, the value of a text node or attribute.
    QString toString() const override;
    /// Markup, indented two blanks per level where an element holds more than a single text.
    QString toXMLString() const;

    // ---- editing ----
    /// Appends an XML node (copied when it already has a parent), every node of an XMLList, or
    /// any other value as a text node of its text. Only elements take children.
    void appendChild(const Value& child);
    /// x.@name = value: sets the attribute's text, adding it after the others when absent.
    void setAttribute(const QString& name, const Value& value);
    /// x.name = value: the first child element of that name gets the value as its only content
    /// (text, or a copy of an XML node) and other elements of the name are removed; without such
    /// a child a new element is appended.
    void setChild(const QString& name, const Value& value);
    /// delete x.name: removes every child element of that name ("*": every child).
    void removeChildren(const QString& name);
    /// A deep copy with no parent.
    Ref<XML> copy() const;

    /// Child nodes in document order (empty for text and attributes).
    const std::vector<Ref<XML>>& childNodes() const { return children_; }

private:
    friend class XmlBuilder;
    friend class XmlWriter;

    explicit XML(Kind kind) : kind_(kind) {}
    template <class T, class... A> friend Ref<T> make(A&&...);
    static Ref<XML> create(Kind kind) { return make<XML>(kind); }

    bool matches(const QString& localName, const QString& uri, bool anyUri) const;
    void adopt(const Ref<XML>& node);
    Ref<XML> copyInto(XML* parent) const;
    bool isSelfOrAncestorOf(const XML* node) const;

    Kind kind_;
    QString localName_;
    QString prefix_;
    QString uri_;
    QString value_;  // text and attribute nodes
    std::vector<std::pair<QString, QString>> nsDecls_;
    std::vector<Ref<XML>> attributes_;
    std::vector<Ref<XML>> children_;
    XML* parent_ = nullptr;
};

}  // namespace rt
