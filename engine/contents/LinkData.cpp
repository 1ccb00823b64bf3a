/*
 * Converts a link between its XML element and a record, and copies it. Construction, export and
 * cloning each recurse through the nested links, so a sub-menu of any depth is handled as a whole.
 * Export and clone skip list items that are not LinkData.
 */
#include "LinkData.h"

#include <cmath>

#include "runtime/lang/Xml.h"
#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(LinkData, "contents::LinkData", "")

LinkData::LinkData(const rt::XML* description)
    : subLinks(rt::make<rt::Vector>(staticClassName())), w(std::nan("")), h(std::nan("")) {
    // Without an element the sizes stay NaN and the level stays -1, unlike a link read from the
    // table, whose missing sizes become 0.
    if (!description) return;
    name = description->attr(QStringLiteral("name"));
    // In the table an absent or empty size reads as 0 (the number of the empty text).
    w = rt::Value(description->attr(QStringLiteral("w"))).toNumber();
    h = rt::Value(description->attr(QStringLiteral("h"))).toNumber();
    id = description->attr(QStringLiteral("id"));
    iconURL = description->attr(QStringLiteral("icon"));
    // For "-2" the unsigned reading is 4294967294, and the signed conversion brings it back to -2.
    // An absent level becomes -1, which adds the page on top of the history.
    const QString levelText = description->attr(QStringLiteral("level"));
    // Read as an unsigned 32-bit number and kept as a signed one, so "-2" stays -2.
    level = levelText.isEmpty() ? -1 : int32_t(rt::Value(levelText).toUint());
    // Only direct children are taken here; each of them reads its own nested links in its
    // constructor.
    const auto children = description->elements(QStringLiteral("link"));
    for (const rt::Ref<rt::XML>& child : children->nodes())
        subLinks->push(rt::Value(rt::make<LinkData>(child.get())));
}

rt::Ref<rt::XML> LinkData::exportXml() const {
    auto x = rt::XML::element(QStringLiteral("link"));
    x->setAttribute(QStringLiteral("level"), rt::Value(level));
    x->setAttribute(QStringLiteral("name"), rt::Value(name));
    x->setAttribute(QStringLiteral("id"), rt::Value(id));
    x->setAttribute(QStringLiteral("icon"), rt::Value(iconURL));
    x->setAttribute(QStringLiteral("w"), rt::Value(w));
    x->setAttribute(QStringLiteral("h"), rt::Value(h));
    for (const rt::Value& sub : subLinks->items())
        if (auto* link = sub.as<LinkData>()) x->appendChild(rt::Value(link->exportXml()));
    return x;
}

rt::Ref<LinkData> LinkData::clone() const {
    auto c = rt::make<LinkData>();
    for (const rt::Value& sub : subLinks->items())
        if (auto* link = sub.as<LinkData>()) c->subLinks->push(rt::Value(link->clone()));
    // Attached data is not written by exportXml, so cloning is the way to duplicate a link without
    // losing it.
    c->dynamicData = dynamicData;
    c->name = name;
    c->id = id;
    c->iconURL = iconURL;
    c->level = level;
    c->w = w;
    c->h = h;
    return c;
}
