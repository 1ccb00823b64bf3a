/*
 * Checks how page, link and image records are read from XML, written back and cloned. The
 * constructor of each record fills it from an element, a page building its own links and images
 * and a link its sub-links; export produces an element from which an equal page can be built, and
 * clone copies the whole tree of records. Missing, empty and unreadable numbers are treated
 * differently from field to field, so the tables of cases state the result for each. NaN stands
 * for a size or position that is not given, which is why comparisons go through a helper.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "contents/ImageData.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "runtime/lang/Xml.h"
#include "support/QStringPrinter.h"

namespace {

// The reference to the parsed tree is a temporary that ends with this expression, so the record is
// built completely before it is released.
rt::Ref<PageData> page(const QString& markup) { return rt::make<PageData>(rt::XML::parse(markup).get()); }
rt::Ref<LinkData> link(const QString& markup) { return rt::make<LinkData>(rt::XML::parse(markup).get()); }
LinkData* linkAt(const rt::Vector& v, int i) { return v.at(i).as<LinkData>(); }

// Same value, NaN equal to NaN.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Shared by the export and clone tests. Numbers that may be unset are compared with NaN equal to
// NaN, since a plain comparison would report two unset values as different.
void expectSamePage(const PageData& a, const PageData& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.musicURL, b.musicURL);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.imageTarget, b.imageTarget);
    EXPECT_EQ(a.content, b.content);
    EXPECT_EQ(a.menuType, b.menuType);
    EXPECT_TRUE(same(a.musicVolume, b.musicVolume));
    EXPECT_TRUE(same(a.contentX, b.contentX) && same(a.contentY, b.contentY) && same(a.contentW, b.contentW) &&
                same(a.contentH, b.contentH));
    EXPECT_EQ(a.contentAlign, b.contentAlign);
    EXPECT_EQ(a.scrollAble, b.scrollAble);
    EXPECT_EQ(a.scrollWidth, b.scrollWidth);
    EXPECT_EQ(a.scrollHeight, b.scrollHeight);
    EXPECT_EQ(a.scrollEffect, b.scrollEffect);
    // The lengths have to match before the loops below, which index both lists by the length of
    // the first. A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_EQ(a.links1->length(), b.links1->length());
    ASSERT_EQ(a.links2->length(), b.links2->length());
    ASSERT_EQ(a.images->length(), b.images->length());
    for (int i = 0; i < a.links1->length(); ++i) {
        const LinkData& x = *linkAt(*a.links1, i);
        const LinkData& y = *linkAt(*b.links1, i);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.iconURL, y.iconURL);
        EXPECT_EQ(x.level, y.level);
        EXPECT_TRUE(same(x.w, y.w) && same(x.h, y.h));
        EXPECT_EQ(x.subLinks->length(), y.subLinks->length());
    }
    for (int i = 0; i < a.images->length(); ++i) {
        const ImageData& x = *a.images->at(i).as<ImageData>();
        const ImageData& y = *b.images->at(i).as<ImageData>();
        EXPECT_EQ(x.targURL, y.targURL);
        EXPECT_EQ(x.text, y.text);
        EXPECT_TRUE(same(x.width, y.width) && same(x.height, y.height) && same(x.x, y.x) && same(x.y, y.y));
    }
}

}  // namespace

TEST(PageData, APageWithoutChildrenHasOnlyItsIdAndTheDefaults) {
    auto p = page(QStringLiteral("<page id=\"home\"/>"));
    EXPECT_EQ(p->id, QStringLiteral("home"));
    EXPECT_EQ(p->type, QStringLiteral(""));
    EXPECT_EQ(p->musicVolume, 1);
    // Without a content element the position and size are NaN, which keeps not given apart from a
    // real 0.
    EXPECT_TRUE(std::isnan(p->contentX) && std::isnan(p->contentW));
    EXPECT_FALSE(p->scrollAble);
    EXPECT_EQ(p->links1->length() + p->links2->length() + p->images->length(), 0);
    // A record made in code has the same defaults, and links1 can be appended to at once.
    auto empty = rt::make<PageData>();
    // Pushing straight away would fail if the list were created only when XML is read.
    empty->links1->push(rt::Value(rt::make<LinkData>()));
    EXPECT_EQ(empty->links1->length(), 1);
}

TEST(PageData, NumbersOfThePageFollowTheirOwnRules) {
    struct Case {
        const char* markup;
        double volume;
        double contentX;
    };
    // The volume is held between 0 and 1, so 2 becomes 1 and -1 becomes 0. Unreadable text gives
    // full volume but empty text gives 0. For the content position empty text means not given,
    // hence NaN, while blanks around a number and hexadecimal are accepted, so " 0x10 " is 16.
    const Case cases[] = {
        {"<page><music v=\"2\"/></page>", 1, NAN},
        {"<page><music v=\"-1\"/></page>", 0, NAN},
        {"<page><music v=\"abc\"/></page>", 1, NAN},
        {"<page><music v=\"\"/></page>", 0, NAN},
        {"<page><music v=\"0.25\"/><content x=\"\"/></page>", 0.25, NAN},
        {"<page><content x=\"0\"/></page>", 1, 0},
        {"<page><content x=\" 0x10 \"/></page>", 1, 16},
        {"<page><content x=\"ten\"/></page>", 1, NAN},
    };
    for (const Case& c : cases) {
        auto p = page(QString::fromUtf8(c.markup));
        EXPECT_TRUE(same(p->musicVolume, c.volume)) << c.markup;
        EXPECT_TRUE(same(p->contentX, c.contentX)) << c.markup;
    }
    // The presence of the element alone makes the page scrollable, even without sizes. The effect
    // is compared with its case: True does not switch it on, true does.
    auto scroll = page(QStringLiteral("<page><scroll effect=\"True\"/></page>"));
    EXPECT_TRUE(scroll->scrollAble);
    EXPECT_EQ(scroll->scrollWidth, 0);
    EXPECT_FALSE(scroll->scrollEffect);
    // Scroll sizes are whole unsigned 32-bit numbers: 320.9 loses its fraction, and -1 wraps round
    // to 4294967296 - 1 = 4294967295.
    auto sized = page(QStringLiteral("<page><scroll w=\"320.9\" h=\"-1\" effect=\"true\"/></page>"));
    EXPECT_EQ(sized->scrollWidth, 320);
    EXPECT_EQ(sized->scrollHeight, 4294967295.0);
    EXPECT_TRUE(sized->scrollEffect);
}

TEST(LinkData, LevelsAndSizesOfLinks) {
    struct Case {
        const char* markup;
        int level;
        double w;
    };
    // A missing or empty level is -1, whereas text that is no number gives 0. A missing width is 0
    // and an unreadable one NaN. An explicit negative level such as -2 is kept.
    const Case cases[] = {
        {"<link/>", -1, 0}, {"<link level=\"\"/>", -1, 0}, {"<link level=\"-2\"/>", -2, 0},
        {"<link level=\"3\" w=\"40\"/>", 3, 40}, {"<link level=\"abc\" w=\"wide\"/>", 0, NAN},
    };
    for (const Case& c : cases) {
        auto l = link(QString::fromUtf8(c.markup));
        EXPECT_EQ(l->level, c.level) << c.markup;
        EXPECT_TRUE(same(l->w, c.w)) << c.markup;
    }
    // A link made in code has NaN for its sizes, unlike one read from an element without them,
    // which has 0.
    auto code = rt::make<LinkData>();
    EXPECT_TRUE(std::isnan(code->w) && std::isnan(code->h));
    EXPECT_EQ(code->level, -1);
    EXPECT_TRUE(code->dynamicData.isNull());
}

TEST(PageData, ListsComeFromTheFirstTwoLinksAndTheFirstImagesElements) {
    // The position of the links elements decides where they go: the first fills links1, the second
    // links2, and the third is dropped. Of the images elements just the first is read.
    auto p = page(QStringLiteral(
        "<page id=\"menu\"><links><link name=\"a\" id=\"pa\"><link name=\"a1\"><link name=\"a11\"/></link><link name=\"a2\"/></link>"
        "</links><links><link name=\"b\"/></links><links><link name=\"ignored\"/></links>"
        "<images><img targ=\"tone.mp3\" text=\"t\"/></images><images><img targ=\"ignored\"/></images></page>"));
    ASSERT_EQ(p->links1->length(), 1);
    const LinkData& a = *linkAt(*p->links1, 0);
    EXPECT_EQ(a.id, QStringLiteral("pa"));
    // Nested link elements become sub-links at any depth tried here: a has a1 and a2, and a1 has
    // a11.
    ASSERT_EQ(a.subLinks->length(), 2);
    EXPECT_EQ(linkAt(*a.subLinks, 0)->subLinks->length(), 1);
    ASSERT_EQ(p->links2->length(), 1);
    EXPECT_EQ(linkAt(*p->links2, 0)->name, QStringLiteral("b"));
    ASSERT_EQ(p->images->length(), 1);
    const ImageData& tone = *p->images->at(0).as<ImageData>();
    EXPECT_EQ(tone.targURL, QStringLiteral("tone.mp3"));
    // An image without a width has NaN, where a link read from XML would have 0.
    EXPECT_TRUE(std::isnan(tone.width));
}

TEST(PageData, AnExportedPageReadsBackAsTheSamePage) {
    // Values differ from the defaults wherever possible, so that a field lost in the export shows
    // up as a difference. The text includes non-Latin letters, and the empty second links element
    // keeps its place.
    auto p = page(QStringLiteral(
        "<page id=\"inbox\"><music v=\"0.5\">m.mp3</music><type>delmora.pages.InboxPage</type><menutype>top</menutype>"
        "<title>کارتابل</title><image>i.png</image><content x=\"1\" y=\"2.5\" w=\"640\" align=\"right\">متن</content>"
        "<scroll w=\"10\" h=\"20\" effect=\"true\"/><links><link name=\"n\" id=\"x\" icon=\"ic\" level=\"2\" w=\"5\" h=\"6\"/></links>"
        "<links/><images><img targ=\"t\" text=\"c\" w=\"1\" x=\"3\"/></images></page>"));
    auto back = rt::make<PageData>(p->exportXml().get());
    expectSamePage(*p, *back);

    const auto def = rt::make<PageData>()->exportXml();
    // The order of the children is part of the format. Both links elements are written even when
    // empty, because their position tells them apart on reading; a page that can't scroll gets no
    // scroll element.
    QStringList order;
    for (const auto& child : def->childNodes()) order << child->localName();
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("links links music type menutype title image content images"));
    // The default volume is left out, and reading the element without it gives 1 again. An unset
    // position is written as the text NaN, which reads back as NaN because it isn't a number.
    EXPECT_FALSE(def->elements(QStringLiteral("music"))->at(0)->hasAttribute(QStringLiteral("v")));
    EXPECT_EQ(def->elements(QStringLiteral("content"))->attr(QStringLiteral("x")), QStringLiteral("NaN"));
    expectSamePage(*rt::make<PageData>(), *rt::make<PageData>(def.get()));
}

TEST(PageData, AClonedPageSharesNothingButTheDataHungOnItsLinks) {
    auto p = page(QStringLiteral("<page id=\"p\"><links><link name=\"original\"><link name=\"sub\"/></link></links></page>"));
    auto row = rt::Object::create();
    // The row is attached before cloning so that the last check can compare object identity.
    linkAt(*p->links1, 0)->dynamicData = rt::Value(row);

    auto copy = p->clone();
    expectSamePage(*p, *copy);
    // Changes are made at both levels of the copy, and the original is then read at both; a clone
    // that shared the list or a sub-link would fail one of the two checks.
    LinkData& copied = *linkAt(*copy->links1, 0);
    copied.name = QStringLiteral("changed");
    linkAt(*copied.subLinks, 0)->name = QStringLiteral("changed too");
    EXPECT_EQ(linkAt(*p->links1, 0)->name, QStringLiteral("original"));
    EXPECT_EQ(linkAt(*linkAt(*p->links1, 0)->subLinks, 0)->name, QStringLiteral("sub"));
    // The attached data is the exception: original and copy point to the same object, so a change
    // to it is seen through both.
    EXPECT_EQ(copied.dynamicData.object(), row.get());
}
