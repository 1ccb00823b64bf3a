#pragma once
// An SVG icon of the art library, drawn as vector art at whatever scale it is shown: a shape
// whose drawing is the picture, stretched over its box. Tints and other colour transforms apply
// to it as to a bitmap. It takes hits over its box. Files are read once and shared.
#include <QString>
#include <memory>

#include "runtime/display/Shape.h"

class QSvgRenderer;

namespace rt {

class SvgImage : public Shape {
    RT_OBJECT("rt.art::SvgImage")
public:
    /// The picture of `path` over a box of `width` × `height`; a size of 0 takes the picture's own.
    SvgImage(const QString& path, double width = 0, double height = 0);
    ~SvgImage() override;

    /// Whether the file holds a picture this class can draw.
    static bool canDraw(const QString& path);

    void render(RenderContext& context) const override;
    bool contentBounds(Rectangle& out, bool withStrokes) const override;
    bool contentHitTest(double x, double y, bool shapeFlag) const override;

private:
    std::shared_ptr<QSvgRenderer> renderer_;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace rt
