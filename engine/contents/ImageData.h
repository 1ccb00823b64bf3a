#pragma once
// One image entry of a page: the address of a picture (or of any file the entry names), its
// box and caption. The system reads image entries only for their addresses.
#include <QString>

#include "runtime/core/Object.h"

namespace rt {
class XML;
}

class ImageData : public rt::Object {
    RT_OBJECT("contents::ImageData")
public:
    /// From an `img` element, or all defaults without one (a null address, NaN box).
    explicit ImageData(const rt::XML* description = nullptr);

    QString targURL;
    double width;
    double height;
    double x;
    double y;
    QString text = QStringLiteral("");

    rt::Ref<rt::XML> exportXml() const;
    rt::Ref<ImageData> clone() const;
};
