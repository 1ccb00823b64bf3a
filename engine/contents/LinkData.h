#pragma once
// One link to a page: the payload of navigation events, the entry of the back-navigation
// history and the item of every list. Built from a `link` element of the page table, or in code
// with every field at its default; list pages hang the server row a link stands for on
// `dynamicData`.
#include <QString>

#include "runtime/core/Array.h"

namespace rt {
class XML;
}

class LinkData : public rt::Object {
    RT_OBJECT("contents::LinkData")
public:
    /// From a `link` element, or all defaults without one: empty texts, level -1, w and h NaN.
    explicit LinkData(const rt::XML* description = nullptr);

    /// Nested links (a sub-menu), a vector of LinkData.
    rt::Ref<rt::Vector> subLinks;
    /// Free data that code attaches, such as the model of the row the link stands for.
    rt::Value dynamicData = rt::Value::null();
    QString name = QStringLiteral("");
    /// Id of the target page.
    QString id = QStringLiteral("");
    QString iconURL = QStringLiteral("");
    /// History depth at which the target page is recorded: -1 adds on top, -2 replaces the top,
    /// 0 or more cuts the history to that depth first.
    int level = -1;
    double w;
    double h;

    /// The link as a `link` element of the page table (dynamicData is not written).
    rt::Ref<rt::XML> exportXml() const;
    /// A deep copy of the sub-links; dynamicData is shared with the source.
    rt::Ref<LinkData> clone() const;
};
