/*
 * Spreads navigation over an ordered list of shared XML nodes: a query asks the members in turn
 * and joins their answers into a new list, so queries can be chained. Conversion to text first
 * decides between plain value and markup, from the number and kind of the members. Assignments
 * pass through one check that accepts at most one target node.
 */
#include "runtime/lang/XmlList.h"

#include <algorithm>

#include "runtime/core/Error.h"
#include "runtime/lang/Xml.h"
#include "runtime/lang/XmlBuilder.h"

namespace rt {

XMLList::XMLList() = default;
// The nodes are taken as given, while the queries dereference each member unchecked, so the vector
// must hold no null; append() filters nulls itself.
XMLList::XMLList(std::vector<Ref<XML>> nodes) : nodes_(std::move(nodes)) {}
XMLList::~XMLList() = default;

Ref<XMLList> XMLList::parse(const QString& text) { return make<XMLList>(XmlBuilder::parseFragment(text)); }

Ref<XML> XMLList::at(int i) const { return i >= 0 && i < length() ? nodes_[size_t(i)] : Ref<XML>(); }

void XMLList::append(const Ref<XML>& node) {
    if (node) nodes_.push_back(node);
}

namespace {
// Joins what `get` gives for every member into one list.
template <class Get>
Ref<XMLList> gather(const std::vector<Ref<XML>>& nodes, Get get) {
    // Results follow member order, then the order within each member's answer. Nothing is
    // deduplicated: a node listed twice contributes its results twice.
    auto out = make<XMLList>();
    for (const Ref<XML>& n : nodes) {
        const Ref<XMLList> part = get(*n);  // held: the loop below reads into it
        for (const Ref<XML>& m : part->nodes()) out->append(m);
    }
    return out;
}
}  // namespace

Ref<XMLList> XMLList::child(const QString& name) const {
    return gather(nodes_, [&](const XML& n) { return n.child(name); });
}

Ref<XMLList> XMLList::child(const QString& localName, const QString& namespaceURI) const {
    return gather(nodes_, [&](const XML& n) { return n.child(localName, namespaceURI); });
}

Ref<XMLList> XMLList::elements(const QString& name) const {
    return gather(nodes_, [&](const XML& n) { return n.elements(name); });
}

Ref<XMLList> XMLList::children() const {
    return gather(nodes_, [](const XML& n) { return n.children(); });
}

Ref<XMLList> XMLList::text() const {
    return gather(nodes_, [](const XML& n) { return n.text(); });
}

Ref<XMLList> XMLList::attribute(const QString& name) const {
    return gather(nodes_, [&](const XML& n) { return n.attribute(name); });
}

Ref<XMLList> XMLList::attributes() const {
    return gather(nodes_, [](const XML& n) { return n.attributes(); });
}

// Values found on several members run together without a separator.
QString XMLList::attr(const QString& name) const { return attribute(name)->toString(); }

bool XMLList::hasSimpleContent() const {
    if (nodes_.empty()) return true;
    if (nodes_.size() == 1) return nodes_[0]->hasSimpleContent();
    // From two members on, one element is enough to make the content complex, even if it holds
    // only text: two elements holding 1 and 2 print as markup, not as 12.
    return std::none_of(nodes_.begin(), nodes_.end(),
                        [](const Ref<XML>& n) { return n->kind() == XML::Kind::Element; });
}

bool XMLList::hasComplexContent() const {
    if (nodes_.empty()) return false;
    if (nodes_.size() == 1) return nodes_[0]->hasComplexContent();
    return std::any_of(nodes_.begin(), nodes_.end(),
                       [](const Ref<XML>& n) { return n->kind() == XML::Kind::Element; });
}

QString XMLList::toString() const {
    if (!hasSimpleContent()) return toXMLString();
    QString s = QStringLiteral("");
    for (const Ref<XML>& n : nodes_) s += n->toString();
    return s;
}

QString XMLList::toXMLString() const {
    QStringList parts;
    for (const Ref<XML>& n : nodes_) parts.append(n->toXMLString());
    QString s = parts.join(u'\n');
    // Joining no parts can give a null QString; callers get an empty but non-null one.
    return s.isNull() ? QStringLiteral("") : s;
}

Ref<XMLList> XMLList::copy() const {
    auto out = make<XMLList>();
    for (const Ref<XML>& n : nodes_) out->append(n->copy());
    return out;
}

namespace {
XML* single(const std::vector<Ref<XML>>& nodes, const char* what) {
    if (nodes.empty()) return nullptr;
    // Assigning to several nodes is ambiguous, so it throws before any of them is changed.
    if (nodes.size() > 1)
        throw TypeError(QStringLiteral("Cannot assign %1 on an XMLList of %2 nodes.")
                            .arg(QLatin1String(what)).arg(nodes.size()),
                        1089);
    // The pointer is borrowed: the list's own reference keeps the node alive during the
    // assignment.
    return nodes.front().get();
}
}  // namespace

void XMLList::setAttribute(const QString& name, const Value& value) {
    if (XML* n = single(nodes_, "an attribute")) n->setAttribute(name, value);
}

void XMLList::setChild(const QString& name, const Value& value) {
    if (XML* n = single(nodes_, "a child")) n->setChild(name, value);
}

}  // namespace rt
