#include "ImageData.h"

#include <cmath>

#include "runtime/lang/Xml.h"
#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(ImageData, "contents::ImageData", "")

namespace {
// A box coordinate: read only when its text is not empty, otherwise NaN.
double coordinate(const rt::XML& x, const char* name) {
    const QString text = x.attr(QString::fromLatin1(name));
    return text.isEmpty() ? std::nan("") : rt::Value(text).toNumber();
}
}  // namespace

ImageData::ImageData(const rt::XML* description)
    : width(std::nan("")), height(std::nan("")), x(std::nan("")), y(std::nan("")) {
    if (!description) return;
    text = description->attr(QStringLiteral("text"));
    targURL = description->attr(QStringLiteral("targ"));
    width = coordinate(*description, "w");
    height = coordinate(*description, "h");
    x = coordinate(*description, "x");
    y = coordinate(*description, "y");
}

rt::Ref<rt::XML> ImageData::exportXml() const {
    auto e = rt::XML::element(QStringLiteral("img"));
    e->setAttribute(QStringLiteral("text"), rt::Value(text));
    e->setAttribute(QStringLiteral("targ"), rt::Value(targURL.isNull() ? QStringLiteral("") : targURL));
    e->setAttribute(QStringLiteral("w"), rt::Value(width));
    e->setAttribute(QStringLiteral("h"), rt::Value(height));
    e->setAttribute(QStringLiteral("x"), rt::Value(x));
    e->setAttribute(QStringLiteral("y"), rt::Value(y));
    return e;
}

rt::Ref<ImageData> ImageData::clone() const {
    auto c = rt::make<ImageData>();
    c->targURL = targURL;
    c->width = width;
    c->height = height;
    c->x = x;
    c->y = y;
    c->text = text;
    return c;
}
