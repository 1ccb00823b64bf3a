/*
 * Edits XML trees in memory and checks what the edits leave behind. Trees are parsed or built from
 * free elements, changed through nodes or through the lists that lookups return, and then compared
 * as serialised text, which shows order and position as well as content. Parent links and node
 * identity are checked beside the text, because they alone tell a moved node from a copied one.
 * Refused edits are recognised by the name of the error they throw.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Error.h"
#include "runtime/lang/Xml.h"

using rt::Ref;
using rt::Value;
using rt::XML;
using rt::XMLList;

namespace {

// Returning a fixed text when nothing is thrown lets one comparison express both a refusal and an
// accepted call. Exceptions that are not rt::Error pass through and fail the test.
QString errorNameOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.name();
    }
    return QStringLiteral("(no error)");
}

}  // namespace

TEST(XmlEdit, BuildsARecordTheWayAnExportDoes) {
    Ref<XML> page = XML::parse(QStringLiteral("<page><links/><links/></page>"));
    page->setAttribute("id", QStringLiteral(""));
    page->setChild("music", QStringLiteral("song.mp3"));
    page->setChild("type", QStringLiteral(""));
    page->setChild("content", QStringLiteral("Body & text"));
    // The list refers to the element in the tree, so attributes set through it appear in the page
    // without being stored back.
    Ref<XMLList> content = page->child("content");
    content->setAttribute("x", std::nan(""));
    content->setAttribute("w", 12.5);
    page->child("music")->setAttribute("v", 0.5);
    Ref<XML> link = XML::element("link");
    link->setAttribute("level", 1);
    link->setAttribute("name", QStringLiteral("Inbox"));
    link->appendChild(XML::element("link"));
    // The link was built free and already filled, so its nested link comes along. Indexes start at
    // 0: this is the second links element.
    page->child("links")->at(1)->appendChild(link);
    // Setting a name that does not exist yet appends an element, and empty text leaves it without
    // content.
    page->setChild("images", QStringLiteral(""));
    EXPECT_EQ(page->toXMLString(), QStringLiteral(
        "<page id=\"\">\n"
        "  <links/>\n"
        "  <links>\n"
        "    <link level=\"1\" name=\"Inbox\">\n"
        "      <link/>\n"
        "    </link>\n"
        "  </links>\n"
        "  <music v=\"0.5\">song.mp3</music>\n"
        "  <type/>\n"
        "  <content x=\"NaN\" w=\"12.5\">Body &amp; text</content>\n"
        "  <images/>\n"
        "</page>"));
}

TEST(XmlEdit, SetChildReplacesTheFirstOfTheNameAndRemovesTheRest) {
    Ref<XML> x = XML::parse(QStringLiteral("<r><a k=\"1\">old<b/></a><c/><a>second</a></r>"));
    // The first match keeps its place and its attribute k while its old content, the nested
    // element included, gives way to the new text.
    x->setChild("a", QStringLiteral("new"));
    EXPECT_EQ(x->toXMLString(), "<r>\n  <a k=\"1\">new</a>\n  <c/>\n</r>");
    // Empty text clears the content; the element itself stays.
    x->setChild("a", QStringLiteral(""));
    EXPECT_EQ(x->child("a")->toXMLString(), "<a k=\"1\"/>");
    // An XML value takes the element's place.
    x->setChild("c", XML::parse(QStringLiteral("<d>1</d>")));
    EXPECT_EQ(x->toXMLString(), "<r>\n  <a k=\"1\"/>\n  <d>1</d>\n</r>");
    EXPECT_EQ(x->child("d")->at(0)->parent(), x);
}

TEST(XmlEdit, SetAttributeChangesInPlaceOrAppends) {
    Ref<XML> x = XML::parse(QStringLiteral("<r a=\"1\" b=\"2\"/>"));
    x->setAttribute("a", QStringLiteral("one"));
    x->setAttribute("c", true);
    EXPECT_EQ(x->toXMLString(), "<r a=\"one\" b=\"2\" c=\"true\"/>");
    // The attribute node a list handed out sees the change.
    Ref<XML> b = x->attribute("b")->at(0);
    x->setAttribute("b", 3);
    EXPECT_EQ(b->toString(), "3");
}

TEST(XmlEdit, ListAssignmentsNeedExactlyOneElement) {
    Ref<XML> x = XML::parse(QStringLiteral("<r><i/><i/></r>"));
    // Two matches leave the target ambiguous, which is an error, while no match is silently
    // ignored and creates nothing.
    EXPECT_EQ(errorNameOf([&] { x->child("i")->setAttribute("a", 1); }), "TypeError");
    EXPECT_EQ(errorNameOf([&] { x->child("none")->setAttribute("a", 1); }), "(no error)");
    EXPECT_EQ(x->toXMLString(), "<r>\n  <i/>\n  <i/>\n</r>");
}

TEST(XmlEdit, AppendChildTakesNodesListsAndText) {
    Ref<XML> source = XML::parse(QStringLiteral("<s><a>1</a><b>2</b></s>"));
    Ref<XML> target = XML::element("t");
    target->appendChild(source->child("a"));       // has a parent: copied
    target->appendChild(source->elements());       // every element, copied
    target->appendChild(QStringLiteral("tail"));
    target->appendChild(42);
    EXPECT_EQ(source->toXMLString(), "<s>\n  <a>1</a>\n  <b>2</b>\n</s>");
    EXPECT_EQ(target->toXMLString(), "<t>\n  <a>1</a>\n  <a>1</a>\n  <b>2</b>\n  tail\n  42\n</t>");
    EXPECT_EQ(target->child("a")->at(0)->parent(), target);
    // Serialised text cannot show whether a node was shared or copied, so identity is compared
    // too.
    EXPECT_NE(target->child("a")->at(0), source->child("a")->at(0));

    // A free node moves in as it is.
    Ref<XML> free = XML::element("f");
    target->appendChild(free);
    EXPECT_EQ(target->child("f")->at(0), free);
    EXPECT_EQ(free->parent(), target);

    // A node cannot hold itself or its ancestors.
    EXPECT_EQ(errorNameOf([&] { free->appendChild(target); }), "TypeError");
    EXPECT_EQ(errorNameOf([&] { target->appendChild(target); }), "TypeError");

    // Text and attribute nodes take no children.
    Ref<XML> text = XML::textNode(QStringLiteral("x"));
    // The call is ignored without an error.
    text->appendChild(XML::element("e"));
    EXPECT_EQ(text->toXMLString(), "x");
}

TEST(XmlEdit, RemoveChildrenCopyAndRename) {
    Ref<XML> x = XML::parse(QStringLiteral("<r><a>1</a><b/><a>2</a>t</r>"));
    Ref<XML> copy = x->copy();
    // This reference keeps the element alive once the tree lets go of it.
    Ref<XML> firstA = x->child("a")->at(0);
    x->removeChildren("a");
    EXPECT_EQ(x->toXMLString(), "<r>\n  <b/>\n  t\n</r>");
    EXPECT_EQ(firstA->parent(), nullptr);  // the removed node lives on, on its own
    EXPECT_EQ(firstA->toString(), "1");

    // The copy is deep and independent.
    EXPECT_EQ(copy->child("a")->length(), 2);
    copy->child("b")->setAttribute("k", 1);
    EXPECT_EQ(x->child("b")->attr("k"), "");
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->child("b")->at(0)->parent(), copy);

    copy->child("b")->at(0)->setName("renamed");
    EXPECT_EQ(copy->child("renamed")->attr("k"), "1");
    // The wildcard takes text nodes as well as elements, so the trailing "t" goes too.
    copy->removeChildren("*");
    EXPECT_EQ(copy->toXMLString(), "<r/>");
}

TEST(XmlEdit, ChildOutlivesItsElement) {
    Ref<XML> child;
    {
        Ref<XML> root = XML::parse(QStringLiteral("<r><c>kept</c></r>"));
        child = root->child("c")->at(0);
        EXPECT_EQ(child->parent(), root);
    }
    // A child does not keep its parent alive. The root dies with the block above, and the link
    // then reads null instead of dangling.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->toString(), "kept");
}
