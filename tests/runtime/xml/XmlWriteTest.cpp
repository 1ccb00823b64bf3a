/*
 * Parses small XML documents or builds elements in memory, writes them back and compares the
 * result with exact strings. Parsing and writing are checked against each other: what the writer
 * escapes, indents or declares has to survive another parse. The cases move from the string value
 * of lists, through layout and escaping, to namespaces and full round trips. Because whole strings
 * are compared, a change to indentation or to self-closing tags shows up in several tests at once.
 */
#include <gtest/gtest.h>

#include "runtime/core/Error.h"
#include "runtime/lang/Xml.h"

using rt::Ref;
using rt::Value;
using rt::XML;
using rt::XMLList;

TEST(XmlStringValue, SimpleGivesTextComplexGivesMarkup) {
    Ref<XML> x = XML::parse(QStringLiteral("<r><t>Hi</t><e/><m><k>1</k></m><k>2</k><k>3</k></r>"));
    struct Case { Ref<XMLList> list; QString expected; };
    // A single element with only text gives that text, and an empty or missing one gives an empty
    // string. The two k elements directly under r are a list of more than one, so each is written
    // with its tags, joined by a newline.
    const Case cases[] = {
        {x->child("t"), "Hi"},
        {x->child("e"), ""},
        {x->child("m"), "<m>\n  <k>1</k>\n</m>"},
        {x->child("none"), ""},
        {x->child("k"), "<k>2</k>\n<k>3</k>"},
        {x->child("m")->child("k"), "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(c.list->toString(), c.expected);
        EXPECT_EQ(Value(c.list).toString(), c.expected);
    }
    EXPECT_EQ(Value(x->child("t")->at(0)).toString(), "Hi");
    EXPECT_EQ(Value(x).toString(), x->toXMLString());

    // Lists without elements join their values.
    Ref<XML> y = XML::parse(QStringLiteral("<r><i id=\"a\"/><i id=\"b\"/><i/>x<j/>y</r>"));
    // The third i has no id and adds nothing, so the values join as "a" + "b" with no separator.
    EXPECT_EQ(y->child("i")->attribute("id")->toString(), "ab");
    EXPECT_EQ(y->child("i")->attr("id"), "ab");
    EXPECT_EQ(y->text()->toString(), "xy");
    EXPECT_TRUE(y->text()->hasSimpleContent());
    // Three elements are not simple content, even though each of them is empty.
    EXPECT_FALSE(y->child("i")->hasSimpleContent());
}

TEST(XmlWrite, IndentsChildElementsAndKeepsLoneTextInline) {
    Ref<XML> x = XML::parse(QStringLiteral(
        "<page id=\"1\"><links><link name=\"a\"/><link name=\"b\"><link name=\"c\"/></link></links>"
        "<title>Home</title><Note></Note><mixed>one<b>two</b>three</mixed></page>"));
    // Text beside an element gets a line of its own, as in mixed, so writing adds whitespace
    // there. Text that is an only child stays inline, as in title.
    EXPECT_EQ(x->toXMLString(), QStringLiteral(
        "<page id=\"1\">\n"
        "  <links>\n"
        "    <link name=\"a\"/>\n"
        "    <link name=\"b\">\n"
        "      <link name=\"c\"/>\n"
        "    </link>\n"
        "  </links>\n"
        "  <title>Home</title>\n"
        "  <Note/>\n"
        "  <mixed>\n"
        "    one\n"
        "    <b>two</b>\n"
        "    three\n"
        "  </mixed>\n"
        "</page>"));
    EXPECT_EQ(x->child("Note")->toXMLString(), "<Note/>");
    EXPECT_EQ(x->child("links")->child("link")->toXMLString(),
              "<link name=\"a\"/>\n<link name=\"b\">\n  <link name=\"c\"/>\n</link>");
    EXPECT_EQ(x->child("title")->at(0)->children()->at(0)->toXMLString(), "Home");
}

TEST(XmlWrite, EscapesTextAndAttributes) {
    Ref<XML> x = XML::element("m");
    x->setAttribute("q", QStringLiteral("a&b<c>\"d\"'e'\nf\tg"));
    x->appendChild(QStringLiteral("1 < 2 & 3 > 2 \"quoted\""));
    const QString text = x->toXMLString();
    // Line feed and tab become character references, because a parser turns the literal characters
    // in an attribute into spaces. Double quotes are escaped only in the attribute, where they
    // would end the value.
    EXPECT_EQ(text, QStringLiteral("<m q=\"a&amp;b&lt;c&gt;&quot;d&quot;'e'&#xA;f&#x9;g\">1 &lt; 2 &amp; 3 &gt; 2 \"quoted\"</m>"));
    // And reads back to the same values.
    Ref<XML> back = XML::parse(text);
    EXPECT_EQ(back->attr("q"), x->attr("q"));
    EXPECT_EQ(back->toString(), x->toString());
    EXPECT_EQ(XML::textNode(QStringLiteral("a<b"))->toXMLString(), "a&lt;b");
}

TEST(XmlWrite, DeclaresTheNamespacesItsMarkupNeeds) {
    Ref<XML> env = XML::parse(QStringLiteral(
        "<s:Envelope xmlns:s=\"urn:soap\"><s:Body><GetResult xmlns=\"urn:svc\"><Id>7</Id></GetResult></s:Body></s:Envelope>"));
    EXPECT_EQ(env->toXMLString(), QStringLiteral(
        "<s:Envelope xmlns:s=\"urn:soap\">\n"
        "  <s:Body>\n"
        "    <GetResult xmlns=\"urn:svc\">\n"
        "      <Id>7</Id>\n"
        "    </GetResult>\n"
        "  </s:Body>\n"
        "</s:Envelope>"));
    // A node written on its own carries the declarations it relied on.
    Ref<XML> body = env->child("Body", "urn:soap")->at(0);
    EXPECT_EQ(body->toXMLString(), QStringLiteral(
        "<s:Body xmlns:s=\"urn:soap\">\n  <GetResult xmlns=\"urn:svc\">\n    <Id>7</Id>\n  </GetResult>\n</s:Body>"));
    Ref<XML> id = body->child("*")->at(0)->child("Id", "urn:svc")->at(0);
    EXPECT_EQ(id->toXMLString(), "<Id xmlns=\"urn:svc\">7</Id>");
    // An element in no namespace added under a default namespace says so.
    Ref<XML> result = body->elements()->at(0);
    // Without xmlns="" the new element would be read back as part of urn:svc, the default
    // namespace of its parent.
    result->setChild("Plain", QStringLiteral("x"));
    EXPECT_TRUE(result->toXMLString().contains("<Plain xmlns=\"\">x</Plain>"));
    EXPECT_EQ(result->child("Plain")->toString(), "x");
}

TEST(XmlWrite, MarkupReadsBackToTheSameMarkup) {
    // Both texts are already in the writer's own layout, with two-space indents and empty elements
    // self-closed; otherwise the first comparison could not hold.
    const QString texts[] = {
        "<r a=\"1\" b=\"&lt;&amp;&gt;\">\n  <x/>\n  <y>t &amp; u</y>\n  <p:z xmlns:p=\"urn:p\" p:k=\"v\"/>\n</r>",
        QStringLiteral(u"<نامه شماره=\"۱۲\">\n  <موضوع>سلام</موضوع>\n</نامه>"),
    };
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        Ref<XML> x = XML::parse(t);
        EXPECT_EQ(x->toXMLString(), t);
        EXPECT_EQ(XML::parse(x->toXMLString())->toXMLString(), t);
    }
}
