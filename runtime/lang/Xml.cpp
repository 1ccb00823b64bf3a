/*
 * Builds, searches, edits and prints trees of element, text and attribute nodes. Each node carries
 * its resolved namespace URI beside its prefix, so lookups compare URIs and a subtree can be
 * copied or printed apart from the element that declared them. Printing walks the tree with a
 * stack of the bindings written so far and adds a declaration where a name needs one. Edits keep
 * two links in step: the element's vectors of references and the raw parent pointer in each child,
 * which has to be cleared when a child is dropped. A node that already has a parent is copied
 * before it is inserted.
 */
#include "runtime/lang/Xml.h"

#include <algorithm>
#include <optional>

#include "runtime/core/Error.h"
#include "runtime/lang/XmlBuilder.h"

namespace rt {

// ---- writing markup ----------------------------------------------------------------------------

class XmlWriter {
public:
    // Starts with no bindings in scope, so a node printed on its own declares again the prefixes
    // it uses that an ancestor had declared, and its names keep their meaning without that
    // ancestor.
    static QString write(const XML& node) {
        XmlWriter w;
        QString out;
        w.node(node, 0, out);
        return out;
    }

private:
    // Searches from the innermost binding outwards, so a prefix declared again deeper down hides
    // the outer one. Without a binding, the empty prefix means no namespace and "xml" has its
    // fixed URI; another prefix gives nullopt, which makes ensure() declare it.
    std::optional<QString> lookup(const QString& prefix) const {
        for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
            if (it->first == prefix) return it->second;
        if (prefix.isEmpty()) return QStringLiteral("");
        if (prefix == QLatin1String("xml")) return QStringLiteral("http://www.w3.org/XML/1998/namespace");
        return std::nullopt;
    }

    // Declares prefix -> uri here unless the markup written around it already does.
    void ensure(const QString& prefix, const QString& uri, QString& decls) {
        // An element in no namespace inside one whose default namespace is "u" finds "u" here,
        // which differs from "", so it gets an empty xmlns declaration. With nothing declared
        // around it, lookup() gives "" and no declaration is written.
        std::optional<QString> bound = lookup(prefix);
        if (bound && *bound == uri) return;
        // The binding counts at once, so a later name of the same element with the same prefix and
        // URI adds no second declaration.
        scope_.emplace_back(prefix, uri);
        decls += prefix.isEmpty() ? QStringLiteral(" xmlns=\"") : QStringLiteral(" xmlns:%1=\"").arg(prefix);
        decls += escapeAttribute(uri) + u'"';
    }

    static QString qualified(const XML& n) {
        return n.prefix_.isEmpty() ? n.localName_ : n.prefix_ + u':' + n.localName_;
    }

    // Works on the source character by character, so the "&" of a reference just written is not
    // escaped a second time.
    static QString escapeText(const QString& s) {
        QString out;
        out.reserve(s.size());
        for (QChar c : s) {
            if (c == u'&') out += QLatin1String("&amp;");
            else if (c == u'<') out += QLatin1String("&lt;");
            else if (c == u'>') out += QLatin1String("&gt;");
            else out += c;
        }
        return out;
    }

    // Line breaks and tabs as references: written raw, a reader would turn them into blanks.
    static QString escapeAttribute(const QString& s) {
        QString out;
        out.reserve(s.size());
        for (QChar c : s) {
            switch (c.unicode()) {
            case u'&': out += QLatin1String("&amp;"); break;
            case u'<': out += QLatin1String("&lt;"); break;
            case u'>': out += QLatin1String("&gt;"); break;
            case u'"': out += QLatin1String("&quot;"); break;
            case u'\n': out += QLatin1String("&#xA;"); break;
            case u'\r': out += QLatin1String("&#xD;"); break;
            case u'\t': out += QLatin1String("&#x9;"); break;
            default: out += c;
            }
        }
        return out;
    }

    // Strips just the four XML blanks; QString::trimmed() would also remove others, such as a
    // no-break space, that belong to the text.
    static QString trimmed(const QString& s) {
        auto space = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
        int b = 0, e = int(s.size());
        while (b < e && space(s[b])) ++b;
        while (e > b && space(s[e - 1])) --e;
        return s.mid(b, e - b);
    }

    void node(const XML& n, int indent, QString& out) {
        out += QString(indent, u' ');
        if (n.kind_ == XML::Kind::Text) {
            out += escapeText(trimmed(n.value_));
            return;
        }
        if (n.kind_ == XML::Kind::Attribute) {
            out += escapeAttribute(n.value_);
            return;
        }
        // Bindings added from here on hold for this element and its children; the resize at the
        // end drops them so that a following sibling declares its own. A return between the two
        // would leave them in scope.
        const size_t mark = scope_.size();
        QString decls;
        // The element's own declarations go first, so that its name and its attributes find them
        // in scope and add only what is still missing.
        for (const auto& [prefix, uri] : n.nsDecls_) ensure(prefix, uri, decls);
        ensure(n.prefix_, n.uri_, decls);
        // Attributes without a prefix are passed over because a default namespace does not apply
        // to attributes.
        for (const Ref<XML>& a : n.attributes_)
            if (!a->prefix_.isEmpty()) ensure(a->prefix_, a->uri_, decls);

        const QString name = qualified(n);
        out += u'<' + name + decls;
        for (const Ref<XML>& a : n.attributes_)
            out += u' ' + qualified(*a) + QStringLiteral("=\"") + escapeAttribute(a->value_) + u'"';
        if (n.children_.empty()) {
            out += QLatin1String("/>");
        } else {
            out += u'>';
            // A lone text child stays inline; anything else goes one child per line.
            const bool indentChildren = n.children_.size() > 1 || n.children_[0]->kind_ != XML::Kind::Text;
            // A lone text gets indent 0, since blanks between the tag and the text would become
            // part of the content. Otherwise, for an element at indent 2, each child starts a new
            // line at 4 and the end tag returns to 2.
            for (const Ref<XML>& c : n.children_) {
                if (indentChildren) out += u'\n';
                node(*c, indentChildren ? indent + 2 : 0, out);
            }
            if (indentChildren) out += u'\n' + QString(indent, u' ');
            out += QStringLiteral("</") + name + u'>';
        }
        scope_.resize(mark);
    }

    std::vector<std::pair<QString, QString>> scope_;  // (prefix, uri), innermost last
};

// ---- construction ------------------------------------------------------------------------------

Ref<XML> XML::parse(const QString& text) {
    // Text that is empty or holds nothing but blanks and comments gives no node. Loose text beside
    // an element counts as a node of its own, so "x" followed by an element makes two and is
    // refused.
    std::vector<Ref<XML>> nodes = XmlBuilder::parseFragment(text);
    if (nodes.empty()) return textNode(QStringLiteral(""));
    if (nodes.size() > 1)
        throw TypeError(QStringLiteral("The markup in the document following the root element must be well-formed."), 1088);
    return nodes.front();
}

Ref<XML> XML::element(const QString& localName) {
    Ref<XML> e = create(Kind::Element);
    e->localName_ = localName;
    e->prefix_ = QStringLiteral("");
    e->uri_ = QStringLiteral("");
    return e;
}

Ref<XML> XML::textNode(const QString& text) {
    Ref<XML> t = create(Kind::Text);
    t->value_ = text.isNull() ? QStringLiteral("") : text;
    return t;
}

// The test on parent_ leaves alone a child that has since come to point at another element.
XML::~XML() {
    // Nodes still held elsewhere outlive their element; they must not point at it afterwards.
    for (const Ref<XML>& c : children_)
        if (c->parent_ == this) c->parent_ = nullptr;
    for (const Ref<XML>& a : attributes_)
        if (a->parent_ == this) a->parent_ = nullptr;
}

QString XML::nodeKind() const {
    switch (kind_) {
    case Kind::Element: return QStringLiteral("element");
    case Kind::Text: return QStringLiteral("text");
    case Kind::Attribute: return QStringLiteral("attribute");
    }
    return {};
}

// ---- names -------------------------------------------------------------------------------------

QString XML::localName() const { return kind_ == Kind::Text ? QString() : localName_; }

// An element "item" in namespace "u" gives "u::item"; the prefix plays no part.
QString XML::name() const {
    if (kind_ == Kind::Text) return QString();
    return uri_.isEmpty() ? localName_ : uri_ + QStringLiteral("::") + localName_;
}

QString XML::namespaceURI() const { return uri_.isNull() ? QStringLiteral("") : uri_; }

QString XML::prefix() const { return prefix_.isNull() ? QStringLiteral("") : prefix_; }

// Prefix and URI are reset together, as the writer would otherwise bind the old prefix to an empty
// URI. The element's own namespace declarations stay and are still printed.
void XML::setName(const QString& localName) {
    if (kind_ == Kind::Text) return;
    localName_ = localName;
    prefix_ = QStringLiteral("");
    uri_ = QStringLiteral("");
}

// "*" as the local name accepts every name but does not lift the namespace test; that takes
// anyUri. Qt compares a null and an empty QString as equal, so a node in no namespace matches ""
// whichever of the two it holds.
bool XML::matches(const QString& localName, const QString& uri, bool anyUri) const {
    if (kind_ != Kind::Element && kind_ != Kind::Attribute) return false;
    if (localName != QLatin1String("*") && localName_ != localName) return false;
    return anyUri || uri_ == uri;
}

// ---- navigation --------------------------------------------------------------------------------

Ref<XMLList> XML::child(const QString& name) const {
    // The two-argument form keeps elements only, so "*" goes to children() to include the text
    // nodes.
    if (name == QLatin1String("*")) return children();
    return child(name, QStringLiteral(""));
}

Ref<XMLList> XML::child(const QString& localName, const QString& namespaceURI) const {
    const bool anyUri = namespaceURI == QLatin1String("*");
    auto list = make<XMLList>();
    for (const Ref<XML>& c : children_)
        if (c->kind_ == Kind::Element && c->matches(localName, namespaceURI, anyUri)) list->append(c);
    return list;
}

Ref<XMLList> XML::elements(const QString& name) const {
    // "*" is passed as the namespace too, which gives the child elements of every namespace;
    // another name is looked up in no namespace.
    return child(name, name == QLatin1String("*") ? name : QStringLiteral(""));
}

Ref<XMLList> XML::children() const { return make<XMLList>(children_); }

Ref<XMLList> XML::text() const {
    auto list = make<XMLList>();
    for (const Ref<XML>& c : children_)
        if (c->kind_ == Kind::Text) list->append(c);
    return list;
}

Ref<XMLList> XML::attribute(const QString& name) const {
    const bool any = name == QLatin1String("*");
    auto list = make<XMLList>();
    for (const Ref<XML>& a : attributes_)
        if (a->matches(name, QStringLiteral(""), any)) list->append(a);
    return list;
}

Ref<XMLList> XML::attributes() const { return make<XMLList>(attributes_); }

QString XML::attr(const QString& name) const {
    // An attribute in a namespace is passed over: attr("id") does not find one written as "x:id".
    for (const Ref<XML>& a : attributes_)
        if (a->matches(name, QStringLiteral(""), false)) return a->value_;
    return QStringLiteral("");
}

bool XML::hasAttribute(const QString& name) const {
    return std::any_of(attributes_.begin(), attributes_.end(),
                       [&](const Ref<XML>& a) { return a->matches(name, QStringLiteral(""), false); });
}

Ref<XML> XML::parent() const { return Ref<XML>(parent_); }

// ---- content -----------------------------------------------------------------------------------

bool XML::hasComplexContent() const {
    return kind_ == Kind::Element &&
           std::any_of(children_.begin(), children_.end(),
                       [](const Ref<XML>& c) { return c->kind_ == Kind::Element; });
}

// Past the test for complex content no child is an element, so the children's values can be joined
// as they stand: texts "a" and "b" give "ab", neither trimmed nor escaped.
QString XML::toString() const {
    if (kind_ != Kind::Element) return value_;
    if (hasComplexContent()) return toXMLString();
    QString s = QStringLiteral("");
    for (const Ref<XML>& c : children_) s += c->value_;
    return s;
}

QString XML::toXMLString() const { return XmlWriter::write(*this); }

// ---- editing -----------------------------------------------------------------------------------

bool XML::isSelfOrAncestorOf(const XML* node) const {
    // Climbs from the given node to its root. The edits call it on the node to be inserted, with
    // the receiving element as argument, to find out whether the insertion would close a loop.
    for (const XML* p = node; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

// Sets both links but does not take the node out of an earlier parent, so callers pass a node that
// has none: a new one or a copy.
void XML::adopt(const Ref<XML>& node) {
    node->parent_ = this;
    children_.push_back(node);
}

void XML::appendChild(const Value& value) {
    if (kind_ != Kind::Element) return;
    auto appendNode = [this](const Ref<XML>& n) {
        // An attribute cannot stand among the children, so its value goes in as text.
        if (n->kind_ == Kind::Attribute) {
            adopt(textNode(n->value_));
            return;
        }
        // Tested before the copy is considered, so an ancestor is refused even when it has a
        // parent and would only have been copied.
        if (n->isSelfOrAncestorOf(this))
            throw TypeError(QStringLiteral("Illegal cyclical loop between nodes."), 1118);
        adopt(n->parent_ ? n->copyInto(nullptr) : n);
    };
    if (auto* list = value.as<XMLList>()) {
        const std::vector<Ref<XML>> nodes = list->nodes();  // the list may be our own children
        for (const Ref<XML>& n : nodes) appendNode(n);
    } else if (auto* node = value.as<XML>()) {
        appendNode(Ref<XML>(node));
    } else {
        adopt(textNode(value.toString()));
    }
}

void XML::setAttribute(const QString& name, const Value& value) {
    if (kind_ != Kind::Element || name == QLatin1String("*")) return;
    const QString text = value.toString();
    // Changing the value in place keeps the attribute's position, and lists that hold the node see
    // the new text. An attribute of the same local name in a namespace does not match, so a
    // separate one is added beside it.
    for (const Ref<XML>& a : attributes_)
        if (a->matches(name, QStringLiteral(""), false)) {
            a->value_ = text;
            return;
        }
    Ref<XML> a = create(Kind::Attribute);
    a->localName_ = name;
    a->prefix_ = QStringLiteral("");
    a->uri_ = QStringLiteral("");
    a->value_ = text;
    a->parent_ = this;
    attributes_.push_back(a);
}

void XML::setChild(const QString& name, const Value& value) {
    if (kind_ != Kind::Element) return;
    const bool any = name == QLatin1String("*");
    // The first element of the name keeps its place (and its attributes); later ones go.
    Ref<XML> target;
    // The index moves on only when nothing was erased, since erasing shifts the next child into
    // slot i. For "item", the children item, text, item become item, text, with the first item as
    // target.
    for (size_t i = 0; i < children_.size();) {
        const Ref<XML>& c = children_[i];
        if (c->kind_ == Kind::Element && c->matches(name, QStringLiteral(""), any)) {
            if (!target) {
                target = c;
                ++i;
                continue;
            }
            // This has to come before the erase, because c refers to the slot in the vector that
            // the erase overwrites or ends.
            c->parent_ = nullptr;
            children_.erase(children_.begin() + ptrdiff_t(i));
            continue;
        }
        ++i;
    }
    auto* node = value.as<XML>();
    auto* list = value.as<XMLList>();
    if (node || list) {
        // An XML value takes the element's place rather than becoming its content.
        std::vector<Ref<XML>> replacement;
        auto take = [&](const Ref<XML>& n) {
            if (n->isSelfOrAncestorOf(this))
                throw TypeError(QStringLiteral("Illegal cyclical loop between nodes."), 1118);
            // The target still has its parent here, so assigning an element to its own name
            // inserts a copy. Elements dropped by the loop above have no parent left and go back
            // in uncopied if the value holds them.
            replacement.push_back(n->parent_ ? n->copyInto(nullptr) : n);
        };
        if (node) take(Ref<XML>(node));
        else for (const Ref<XML>& n : list->nodes()) take(n);
        // Without a target the nodes go to the end. With one, erase() returns the place it stood
        // in, and that iterator must be used because the old one is no longer valid. An empty list
        // inserts nothing, so the target just disappears.
        auto at = target ? std::find(children_.begin(), children_.end(), target) : children_.end();
        if (target) {
            target->parent_ = nullptr;
            at = children_.erase(at);
        }
        for (const Ref<XML>& n : replacement) n->parent_ = this;
        children_.insert(at, replacement.begin(), replacement.end());
        return;
    }
    // "*" names no element that could be created, so without a target there is nothing to set.
    if (!target) {
        if (any) return;
        target = element(name);
        adopt(target);
    }
    // Only the children are replaced; the target's attributes stay. Their parent pointers are
    // cleared first, as a child held elsewhere outlives the clear(). An empty text adds no node,
    // leaving the element without children.
    for (const Ref<XML>& c : target->children_) c->parent_ = nullptr;
    target->children_.clear();
    const QString text = value.toString();
    if (!text.isEmpty()) target->adopt(textNode(text));
}

// "*" drops text nodes as well, unlike setChild(), which removes only elements. The remaining
// children keep their order.
void XML::removeChildren(const QString& name) {
    const bool any = name == QLatin1String("*");
    std::vector<Ref<XML>> kept;
    for (const Ref<XML>& c : children_) {
        if (any || (c->kind_ == Kind::Element && c->matches(name, QStringLiteral(""), false))) c->parent_ = nullptr;
        else kept.push_back(c);
    }
    children_ = std::move(kept);
}

Ref<XML> XML::copy() const { return copyInto(nullptr); }

// Copies the subtree recursively. The parent is only recorded in the copy; adding the copy to that
// parent's vector is left to the caller, as the two loops below do. Declarations made on ancestors
// are not copied, but each node keeps its own prefix and URI, from which the writer declares them
// again.
Ref<XML> XML::copyInto(XML* parent) const {
    Ref<XML> c = create(kind_);
    c->localName_ = localName_;
    c->prefix_ = prefix_;
    c->uri_ = uri_;
    c->value_ = value_;
    c->nsDecls_ = nsDecls_;
    c->parent_ = parent;
    c->attributes_.reserve(attributes_.size());
    for (const Ref<XML>& a : attributes_) c->attributes_.push_back(a->copyInto(c.get()));
    c->children_.reserve(children_.size());
    for (const Ref<XML>& k : children_) c->children_.push_back(k->copyInto(c.get()));
    return c;
}

}  // namespace rt
