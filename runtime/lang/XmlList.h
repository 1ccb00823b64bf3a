#pragma once
// An ordered list of XML nodes: what child access, attribute access and `new XMLList(text)` give.
// The list refers to the nodes themselves, so editing a member edits the tree it belongs to.
//
//   Ref<XMLList> links = page->child("links");
//   if (links->length() > 1) fill(links->at(1));
//   QString label = page->child("title")->toString();   // "" when there is none
#include <QString>
#include <vector>

#include "runtime/core/Value.h"

namespace rt {

class XML;

class XMLList : public Object {
    RT_OBJECT("XMLList")
public:
    XMLList();
    explicit XMLList(std::vector<Ref<XML>> nodes);
    ~XMLList() override;

    /// Parses a sequence of top-level nodes (elements and text), in order; empty text gives an
    /// empty list. Throws TypeError on text that is not well formed.
    static Ref<XMLList> parse(const QString& text);

    int length() const { return int(nodes_.size()); }
    /// The member at i, null outside the list.
    Ref<XML> at(int i) const;
    const std::vector<Ref<XML>>& nodes() const { return nodes_; }
    void append(const Ref<XML>& node);

    // The same navigation as XML, over every member in order.
    Ref<XMLList> child(const QString& name) const;
    Ref<XMLList> child(const QString& localName, const QString& namespaceURI) const;
    Ref<XMLList> elements(const QString& name = QStringLiteral("*")) const;
    Ref<XMLList> children() const;
    Ref<XMLList> text() const;
    Ref<XMLList> attribute(const QString& name) const;
    Ref<XMLList> attributes() const;
    /// The string value of attribute(name): "" when no member has it.
    QString attr(const QString& name) const;

    /// Empty, a single member with simple content, or no element among the members.
    bool hasSimpleContent() const;
    bool hasComplexContent() const;
    /// Simple content: the members' string values joined; otherwise toXMLString(). So one
    /// element gives its string value, none gives "", several elements their markup.
    QString toString() const override;
    /// The members' markup, one per line.
    QString toXMLString() const;
    /// A list of deep copies.
    Ref<XMLList> copy() const;

    /// list.@name = value on a list of one element; no effect on an empty list; a list of
    /// several throws TypeError, as the original does.
    void setAttribute(const QString& name, const Value& value);
    /// list.name = value, the same way.
    void setChild(const QString& name, const Value& value);

private:
    std::vector<Ref<XML>> nodes_;
};

}  // namespace rt
