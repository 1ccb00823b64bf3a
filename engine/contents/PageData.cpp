/*
 * Turns a page element of the table into a record, writes the record back as an element and makes
 * deep copies. The constructor reads texts from child elements, box and volume from attributes,
 * and leaves each nested link or image to the constructor of its own type. exportXml mirrors that
 * layout so its output can be read again, and clone copies field by field. A new field therefore
 * has to be added in all three places, or it gets lost on export or in the copies that
 * Contents::getPage hands out.
 */
#include "PageData.h"

#include <cmath>

#include "ImageData.h"
#include "LinkData.h"
#include "runtime/lang/Xml.h"
#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(PageData, "contents::PageData", "")

namespace {

// Empty text means the value was not given and yields NaN, where a direct conversion would yield
// 0.
double boxValue(const rt::Ref<rt::XMLList>& content, const char* name) {
    const QString text = content->attr(QString::fromLatin1(name));
    return text.isEmpty() ? std::nan("") : rt::Value(text).toNumber();
}

QString childText(const rt::XML& page, const char* name) { return page.elements(QString::fromLatin1(name))->toString(); }

void addLinks(const rt::Ref<rt::XML>& links, rt::Vector& into) {
    // A page need not have both link lists; a null element leaves the target vector empty.
    if (!links) return;
    const auto children = links->elements(QStringLiteral("link"));
    for (const rt::Ref<rt::XML>& link : children->nodes())
        into.push(rt::Value(rt::make<LinkData>(link.get())));
}

}  // namespace

PageData::PageData(const rt::XML* description)
    : contentX(std::nan("")), contentY(std::nan("")), contentW(std::nan("")), contentH(std::nan("")),
      links1(rt::make<rt::Vector>(LinkData::staticClassName())),
      links2(rt::make<rt::Vector>(LinkData::staticClassName())),
      images(rt::make<rt::Vector>(ImageData::staticClassName())) {
    // The three vectors are created before this return, so a blank record has empty lists and code
    // can loop over them without a null check.
    if (!description) return;
    const rt::XML& page = *description;
    id = page.attr(QStringLiteral("id"));
    musicURL = childText(page, "music");
    const auto music = page.elements(QStringLiteral("music"));
    const auto volume = music->attribute(QStringLiteral("v"));
    // Without a volume attribute the member keeps its initial value.
    if (volume->length() > 0) {
        const double v = rt::Value(volume->toString()).toNumber();
        // A volume of 1.5 becomes 1 and -0.2 becomes 0. NaN is tested separately because clamp
        // would pass it through.
        musicVolume = std::isnan(v) ? 1 : std::clamp(v, 0.0, 1.0);
    }
    type = childText(page, "type");
    menuType = childText(page, "menutype");
    title = childText(page, "title");
    imageTarget = childText(page, "image");
    const auto contentElement = page.elements(QStringLiteral("content"));
    // The element list is kept in a variable because the alignment and the box come from the same
    // element's attributes further down.
    content = contentElement->toString();
    const auto scroll = page.elements(QStringLiteral("scroll"));
    // The presence of the element makes the page scrollable, even when it has no sizes.
    scrollAble = scroll->length() > 0;
    if (scrollAble) {
        scrollWidth = rt::Value(scroll->attr(QStringLiteral("w"))).toUint();
        scrollHeight = rt::Value(scroll->attr(QStringLiteral("h"))).toUint();
        // Only the exact lower-case text switches the effect on; "True" or "1" leaves it off.
        scrollEffect = scroll->attr(QStringLiteral("effect")) == QLatin1String("true");
    }
    contentAlign = contentElement->attr(QStringLiteral("align"));
    contentX = boxValue(contentElement, "x");
    contentY = boxValue(contentElement, "y");
    contentW = boxValue(contentElement, "w");
    contentH = boxValue(contentElement, "h");
    const auto links = page.elements(QStringLiteral("links"));
    // The two lists are told apart by position alone: the first links element fills links1 and the
    // second fills links2.
    addLinks(links->at(0), *links1);
    addLinks(links->at(1), *links2);
    // Only the first images element is read; a page without one keeps an empty list.
    if (auto imagesElement = page.elements(QStringLiteral("images"))->at(0)) {
        const auto entries = imagesElement->elements(QStringLiteral("img"));
        for (const rt::Ref<rt::XML>& img : entries->nodes()) images->push(rt::Value(rt::make<ImageData>(img.get())));
    }
}

rt::Ref<rt::XML> PageData::exportXml() const {
    auto page = rt::XML::element(QStringLiteral("page"));
    // The two empty links elements must be the first children, because the links are added further
    // down through child indexes 0 and 1. Anything appended ahead of them would receive the links
    // instead.
    page->appendChild(rt::Value(rt::XML::element(QStringLiteral("links"))));
    page->appendChild(rt::Value(rt::XML::element(QStringLiteral("links"))));
    page->setAttribute(QStringLiteral("id"), rt::Value(id));
    // Appends a named child and returns it so that attributes can still be set. Empty text adds no
    // text node, which leaves a bare element.
    auto child = [&page](const char* name, const QString& text) {
        auto e = rt::XML::element(QString::fromLatin1(name));
        if (!text.isEmpty()) e->appendChild(rt::Value(text));
        page->appendChild(rt::Value(e));
        return e;
    };
    auto music = child("music", musicURL);
    child("type", type);
    child("menutype", menuType);
    child("title", title);
    child("image", imageTarget);
    auto contentElement = child("content", content);
    contentElement->setAttribute(QStringLiteral("x"), rt::Value(contentX));
    contentElement->setAttribute(QStringLiteral("y"), rt::Value(contentY));
    contentElement->setAttribute(QStringLiteral("w"), rt::Value(contentW));
    contentElement->setAttribute(QStringLiteral("h"), rt::Value(contentH));
    contentElement->setAttribute(QStringLiteral("align"), rt::Value(contentAlign));
    // Full volume is left out, so the attribute appears only for a page that differs from it.
    if (musicVolume != 1) music->setAttribute(QStringLiteral("v"), rt::Value(musicVolume));
    // Written only for a scrollable page, since the constructor takes the element's presence as
    // the switch.
    if (scrollAble) {
        auto scroll = child("scroll", QString());
        scroll->setAttribute(QStringLiteral("w"), rt::Value(scrollWidth));
        scroll->setAttribute(QStringLiteral("h"), rt::Value(scrollHeight));
        // Spelled as text because the constructor compares the attribute with "true".
        scroll->setAttribute(QStringLiteral("effect"), rt::Value(scrollEffect ? "true" : "false"));
    }
    const auto& listElements = page->childNodes();
    // Both links elements are in the page even when a list is empty, so links2 stays second when
    // links1 has no entries.
    for (const rt::Value& l : links1->items())
        if (auto* link = l.as<LinkData>()) listElements[0]->appendChild(rt::Value(link->exportXml()));
    for (const rt::Value& l : links2->items())
        if (auto* link = l.as<LinkData>()) listElements[1]->appendChild(rt::Value(link->exportXml()));
    auto imagesElement = child("images", QString());
    for (const rt::Value& i : images->items())
        if (auto* image = i.as<ImageData>()) imagesElement->appendChild(rt::Value(image->exportXml()));
    return page;
}

rt::Ref<PageData> PageData::clone() const {
    // The new record starts with its own empty vectors, which the loops below fill with clones;
    // pushing the source's items would let a change to the copy, such as a translation, reach the
    // registered page.
    auto c = rt::make<PageData>();
    c->id = id;
    c->musicURL = musicURL;
    c->type = type;
    c->title = title;
    c->imageTarget = imageTarget;
    c->content = content;
    c->menuType = menuType;
    c->musicVolume = musicVolume;
    c->contentX = contentX;
    c->contentAlign = contentAlign;
    c->contentY = contentY;
    c->contentW = contentW;
    c->contentH = contentH;
    for (const rt::Value& l : links1->items())
        if (auto* link = l.as<LinkData>()) c->links1->push(rt::Value(link->clone()));
    for (const rt::Value& l : links2->items())
        if (auto* link = l.as<LinkData>()) c->links2->push(rt::Value(link->clone()));
    // Image copies come without a picture container, as ImageData::clone does not make one.
    for (const rt::Value& i : images->items())
        if (auto* image = i.as<ImageData>()) c->images->push(rt::Value(image->clone()));
    c->scrollAble = scrollAble;
    c->scrollWidth = scrollWidth;
    c->scrollHeight = scrollHeight;
    c->scrollEffect = scrollEffect;
    return c;
}
