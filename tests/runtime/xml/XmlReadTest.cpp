/*
 * Checks how XML text becomes a tree and how that tree answers lookups. One parser returns a
 * single node and refuses several, while the list parser takes any number of top-level nodes,
 * including none. Lookups by name return lists, and a miss is an empty list, so calls can be
 * chained without null checks. Malformed input ends in a TypeError whose message gives the
 * position, and the closing tests hold the parser to ignoring DOCTYPE declarations and to a limit
 * on nesting.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "runtime/core/Error.h"
#include "runtime/lang/Xml.h"

using rt::Ref;
using rt::Value;
using rt::XML;
using rt::XMLList;

namespace {

// The fixed text for the case without an error makes a missing exception show up as a plain
// mismatch of names.
QString errorNameOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.name();
    }
    return QStringLiteral("(no error)");
}

// Flattens a list to its node kinds, so one comparison checks number, order and kind together.
QStringList kindsOf(const XMLList& list) {
    QStringList k;
    for (const Ref<XML>& n : list.nodes()) k << n->nodeKind();
    return k;
}

}  // namespace

TEST(XmlRead, TrimsTextAndDropsCommentsInstructionsAndBlankText) {
    Ref<XML> page = XML::parse(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- the page table -->\n"
        "<page id=\" 7 \">\n"
        "  <title>\n    Hello world  \n</title>\n"
        "  <!-- a note -->\n"
        "  <?editor keep?>\n"
        "  <body>a &amp; b &lt;c&gt; &#1587;</body>\n"
        "  <raw><![CDATA[ <x> & y ]]></raw>\n"
        "  <blank>   </blank>\n"
        "</page>\n"));
    EXPECT_EQ(page->localName(), "page");
    // Only title, body, raw and blank remain. The comment, the instruction and the line breaks
    // between elements leave no nodes, so indexes count real content.
    EXPECT_EQ(kindsOf(*page->children()), (QStringList{"element", "element", "element", "element"}));
    EXPECT_EQ(page->child("title")->toString(), "Hello world");
    EXPECT_EQ(page->attr("id"), " 7 ");  // attribute values as they stand
    // The numeric reference is decimal: 1587 is U+0633, the letter at the end of the expected
    // text.
    EXPECT_EQ(page->child("body")->toString(), QStringLiteral(u"a & b <c> س"));
    // Trimming reaches CDATA as well, but the markup characters inside it stay literal text.
    EXPECT_EQ(page->child("raw")->toString(), "<x> & y");
    // Text of blanks alone leaves no node at all, not an empty one.
    EXPECT_EQ(page->child("blank")->at(0)->children()->length(), 0);
}

TEST(XmlRead, MissingChildOrAttributeIsAnEmptyListReadingEmpty) {
    Ref<XML> x = XML::parse(QStringLiteral("<config><name a=\"1\">App</name></config>"));
    Ref<XMLList> missing = x->child("version");
    EXPECT_EQ(missing->length(), 0);
    EXPECT_EQ(missing->toString(), "");
    EXPECT_EQ(Value(missing).toString(), "");
    // Indexing past the end gives null, so a chain has to stay on lists until a match is known to
    // exist.
    EXPECT_EQ(missing->at(0), nullptr);
    // Looking up a name in an empty list gives another empty list, however deep the chain goes.
    EXPECT_EQ(missing->child("deeper")->child("still")->length(), 0);
    EXPECT_EQ(x->attribute("none")->length(), 0);
    EXPECT_EQ(x->attr("none"), "");
    EXPECT_FALSE(x->hasAttribute("none"));
    Ref<XMLList> a = x->child("name")->attribute("a");
    ASSERT_EQ(a->length(), 1);
    EXPECT_EQ(a->at(0)->nodeKind(), "attribute");
    EXPECT_EQ(a->toString(), "1");
    EXPECT_EQ(x->child("name")->attr("a"), "1");
    // An attribute is a node of its own, and its parent is the element that carries it.
    EXPECT_EQ(x->child("name")->at(0)->attribute("a")->at(0)->parent(), x->child("name")->at(0));
}

TEST(XmlRead, ChildrenInDocumentOrderWithTextNodes) {
    Ref<XML> x = XML::parse(QStringLiteral("<a>one<b>two</b> three <c/><b>four</b></a>"));
    Ref<XMLList> all = x->children();
    EXPECT_EQ(kindsOf(*all), (QStringList{"text", "element", "text", "element", "element"}));
    EXPECT_EQ(all->at(0)->toString(), "one");
    EXPECT_TRUE(all->at(0)->name().isNull());  // a text node has no name
    EXPECT_TRUE(all->at(0)->localName().isNull());
    // The blanks around "three" are trimmed even though the text stands between two elements.
    EXPECT_EQ(all->at(2)->toString(), "three");
    EXPECT_EQ(x->child("b")->length(), 2);
    EXPECT_EQ(x->child("b")->at(1)->toString(), "four");
    // The wildcard on child() counts text nodes, giving 5, while elements() leaves them out,
    // giving 3.
    EXPECT_EQ(x->child("*")->length(), 5);
    EXPECT_EQ(x->elements()->length(), 3);
    EXPECT_EQ(x->elements("b")->length(), 2);
    // Text nodes are joined with nothing between them, and the blanks trimmed at parsing do not
    // come back.
    EXPECT_EQ(x->text()->toString(), "onethree");
    EXPECT_EQ(all->at(1)->parent(), x);
    EXPECT_EQ(x->parent(), nullptr);
}

TEST(XmlRead, ContentKinds) {
    struct Case { const char* text; bool complex; };
    // Complex means having at least one element child, whether or not text stands beside it. An
    // element holding only a comment is simple because the comment is dropped.
    const Case cases[] = {
        {"<a/>", false}, {"<a>t</a>", false}, {"<a><b/></a>", true}, {"<a>t<b/></a>", true},
        {"<a><!-- c --></a>", false}, {"plain", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<XML> x = XML::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(x->hasComplexContent(), c.complex);
        EXPECT_EQ(x->hasSimpleContent(), !c.complex);
    }
    Ref<XML> x = XML::parse(QStringLiteral("<a id=\"1\">t</a>"));
    EXPECT_FALSE(x->attribute("id")->at(0)->hasComplexContent());
}

TEST(XmlRead, DefaultNamespaceOnTheRootHidesChildrenFromPlainNames) {
    const QString uri = QStringLiteral("urn:delmora:application:1");
    Ref<XML> x = XML::parse(QStringLiteral(
        "<application xmlns=\"%1\" xmlns:p=\"urn:p\" minimumPatchLevel=\"0\">"
        "<id>com.example.office</id><versionNumber>2.1.0</versionNumber>"
        "<p:extra p:flag=\"on\">1</p:extra></application>").arg(uri));
    EXPECT_EQ(x->localName(), "application");
    EXPECT_EQ(x->namespaceURI(), uri);
    // A qualified name is the namespace URI, two colons and the local name; without a namespace it
    // is the local name alone.
    EXPECT_EQ(x->name(), uri + "::application");
    EXPECT_EQ(x->prefix(), "");
    EXPECT_EQ(x->attr("minimumPatchLevel"), "0");  // unprefixed attributes are in no namespace

    // A plain name matches only elements in no namespace. The children inherit the root's default
    // one, so the lookup comes back empty without an error, and callers must pass the URI or the
    // wildcard.
    EXPECT_EQ(x->child("versionNumber")->length(), 0);
    EXPECT_EQ(x->child("versionNumber")->toString(), "");
    EXPECT_EQ(x->child("versionNumber", uri)->toString(), "2.1.0");
    EXPECT_EQ(x->child("versionNumber", "*")->toString(), "2.1.0");
    EXPECT_EQ(x->elements()->length(), 3);

    Ref<XML> extra = x->child("extra", "urn:p")->at(0);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->localName(), "extra");
    EXPECT_EQ(extra->prefix(), "p");
    EXPECT_EQ(extra->name(), "urn:p::extra");
    // The prefix puts this attribute in a namespace, so the plain name misses it, while the
    // wildcard below finds it.
    EXPECT_EQ(extra->attr("flag"), "");  // prefixed: not a plain name
    EXPECT_EQ(extra->attribute("*")->at(0)->name(), "urn:p::flag");

    // Once the root's attributes are gone (as the descriptor reader does), plain names work.
    Ref<XML> plain = XML::parse(QStringLiteral("<application><versionNumber>2.1.0</versionNumber></application>"));
    EXPECT_EQ(plain->child("versionNumber")->toString(), "2.1.0");
    EXPECT_EQ(plain->name(), "application");
    EXPECT_EQ(plain->namespaceURI(), "");
}

TEST(XmlRead, PlainTextIsATextNode) {
    Ref<XML> t = XML::parse(QStringLiteral("  Server busy, try later \n"));
    EXPECT_EQ(t->nodeKind(), "text");
    EXPECT_EQ(t->toString(), "Server busy, try later");
    EXPECT_EQ(Value(t).toString(), "Server busy, try later");
    EXPECT_EQ(XML::parse(QStringLiteral(u"کاربر تعریف نشده است"))->toString(), QStringLiteral(u"کاربر تعریف نشده است"));
    // A null string is accepted and gives an empty text node, whereas the list parser answers the
    // same input with an empty list.
    Ref<XML> empty = XML::parse(QString());
    EXPECT_EQ(empty->nodeKind(), "text");
    EXPECT_EQ(empty->toString(), "");
}

TEST(XmlRead, ListParseReadsEveryTopLevelNode) {
    EXPECT_EQ(XMLList::parse(QString())->length(), 0);
    EXPECT_EQ(XMLList::parse(QStringLiteral("  \n "))->length(), 0);
    Ref<XMLList> l = XMLList::parse(QStringLiteral(" <a>1</a> between <b/> "));
    EXPECT_EQ(kindsOf(*l), (QStringList{"element", "text", "element"}));
    EXPECT_EQ(l->at(1)->toString(), "between");
    // Top-level nodes of a list are siblings without a parent.
    EXPECT_EQ(l->at(0)->parent(), nullptr);
    // The XML declaration yields no node, so the element is at index 0.
    EXPECT_EQ(XMLList::parse(QStringLiteral("<?xml version=\"1.0\"?><Result><Id>7</Id></Result>"))->at(0)->child("Id")->toString(), "7");
}

TEST(XmlRead, RefusesMalformedTextWithTypeError) {
    // Beside tags that do not match, these cover a bare less-than sign, a repeated attribute, an
    // undeclared prefix, an unknown entity, an unquoted value, "]]>" in plain text, a double
    // hyphen inside a comment, a DOCTYPE after the first element and one that never ends.
    const char* cases[] = {
        "<a>", "<a></b>", "<a><b></a></b>", "a < b", "<a x='1' x='2'/>", "<p:a/>", "<a>&bogus;</a>",
        "<a b=c/>", "</a>", "<a>]]></a>", "<a><!-- -- --></a>", "<a/><!DOCTYPE b><b/>",
        "<!DOCTYPE a [ <!ENTITY x \"y\"> ",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The list parser is used because it accepts several top-level nodes and loose text, so an
        // error here can only come from the syntax.
        EXPECT_EQ(errorNameOf([&] { XMLList::parse(QString::fromUtf8(text)); }), "TypeError");
    }
    // Two elements are a list, not one node.
    EXPECT_EQ(errorNameOf([] { XML::parse(QStringLiteral("<a/><b/>")); }), "TypeError");
    // Loose text counts as a node of its own, which makes two.
    EXPECT_EQ(errorNameOf([] { XML::parse(QStringLiteral("text<a/>")); }), "TypeError");
    EXPECT_EQ(XMLList::parse(QStringLiteral("<a/><b/>"))->length(), 2);
}

TEST(XmlRead, ErrorNamesTheLineAndColumn) {
    try {
        XML::parse(QStringLiteral("<a>\n  <b>\n</a>"));
        FAIL() << "parsed";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.message().contains("line 3")) << e.message().toStdString();
    }
    try {
        XML::parse(QStringLiteral("<a></b>"));
        FAIL() << "parsed";
    } catch (const rt::Error& e) {
        // Columns count from 1, and the name has been read when the mismatch is found: the
        // position is that of the closing bracket, the seventh character.
        EXPECT_TRUE(e.message().contains("line 1, column 7")) << e.message().toStdString();
    }
    try {
        XML::parse(QStringLiteral("<a>\n<b>text"));
        FAIL() << "parsed";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.message().contains("'b' is not closed (line 2, column 8)")) << e.message().toStdString();
    }
}

TEST(XmlRead, DoctypeIsSkippedAndItsEntitiesNeverRead) {
    QTemporaryDir dir;
    // A real file with known content is used, so that reading it would leave a trace in the
    // result.
    const QString secretPath = dir.filePath("secret.txt");
    {
        // The inner block closes the file, which flushes the content to disk before any parsing
        // starts.
        QFile f(secretPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TOP-SECRET-CONTENT");
    }
    const QString url = QStringLiteral("file://") + secretPath;
    // An external general entity: the reference is undeclared once the DOCTYPE is skipped.
    QString message;
    try {
        XML::parse(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n <!ENTITY x SYSTEM \"%1\">\n]>\n<r>&x;</r>").arg(url));
    } catch (const rt::Error& e) {
        message = e.toString();
    }
    EXPECT_TRUE(message.startsWith("TypeError")) << message.toStdString();
    // The error text must not carry the file's content either.
    EXPECT_FALSE(message.contains("TOP-SECRET"));

    // A parameter entity and an external DTD: nothing is fetched, the element reads normally.
    Ref<XML> r = XML::parse(QStringLiteral("<!DOCTYPE r SYSTEM \"%1\" [<!ENTITY % p SYSTEM \"%1\"> %p; <!-- ]> -->]><r a='1'>ok</r>").arg(url));
    // The "]>" inside the comment must not end the DOCTYPE early, or the rest of the declaration
    // would be taken for content.
    EXPECT_EQ(r->toString(), "ok");
    EXPECT_FALSE(r->toXMLString().contains("TOP-SECRET"));

    // Entity expansion bombs never expand.
    QString bomb = QStringLiteral("<!DOCTYPE b [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                  "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><b>&c;</b>");
    // Expanded, the reference would give 10 x 10 x 10 = 1000 letters. Since the declarations were
    // skipped, it is an unknown entity and is refused at once.
    EXPECT_EQ(errorNameOf([&] { XML::parse(bomb); }), "TypeError");

    EXPECT_EQ(XML::parse(QStringLiteral("<!DOCTYPE html><html>x</html>"))->toString(), "x");
}

TEST(XmlRead, RefusesDeepNestingWithoutExhaustingTheStack) {
    const QString deep = QStringLiteral("<a>").repeated(100000) + QStringLiteral("</a>").repeated(100000);
    // Depth has to be limited during parsing, so that 100000 open elements end in an ordinary
    // error and not in a crash.
    EXPECT_EQ(errorNameOf([&] { XML::parse(deep); }), "TypeError");
    // The limit is inclusive: a tree of exactly maxDepth levels still parses.
    const int ok = XML::maxDepth;
    Ref<XML> x = XML::parse(QStringLiteral("<a>").repeated(ok) + QStringLiteral("</a>").repeated(ok));
    EXPECT_EQ(x->localName(), "a");
}
