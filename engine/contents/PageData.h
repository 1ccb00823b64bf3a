#pragma once
// One page of the page table "Data/data.xml": its id, page class, menu kind, title, music,
// content text and box, scroll settings, two link lists and its images. Built from a `page`
// element, or empty in code (the records the server operations fill, for example).
#include <QString>

#include "runtime/core/Array.h"

namespace rt {
class XML;
}

class PageData : public rt::Object {
    RT_OBJECT("contents::PageData")
public:
    /// From a `page` element, or all defaults without one. Never fails: a missing or malformed
    /// item takes its default.
    explicit PageData(const rt::XML* description = nullptr);

    QString id = QStringLiteral("");
    QString musicURL = QStringLiteral("");
    /// Class name of the page's display class.
    QString type = QStringLiteral("");
    QString title = QStringLiteral("");
    QString imageTarget = QStringLiteral("");
    QString content = QStringLiteral("");
    QString menuType = QStringLiteral("");
    double musicVolume = 1;
    double contentX;
    QString contentAlign = QStringLiteral("");
    double contentY;
    double contentW;
    double contentH;
    /// The page's main and second link lists (vectors of LinkData) and its images (ImageData).
    rt::Ref<rt::Vector> links1;
    rt::Ref<rt::Vector> links2;
    rt::Ref<rt::Vector> images;
    bool scrollAble = false;
    double scrollWidth = 0;
    double scrollHeight = 0;
    bool scrollEffect = false;

    /// The page as a `page` element of the page table; reading it back gives an equal record.
    rt::Ref<rt::XML> exportXml() const;
    /// A copy that shares no list or record with this one (links keep their dynamicData).
    rt::Ref<PageData> clone() const;
};
