#pragma once
// A display object that is only vector drawing. It takes hits for its parent.
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Shape : public DisplayObject {
    RT_OBJECT("rt.display::Shape")
public:
    Shape();
    ~Shape() override;
    Graphics* graphics() const { return graphics_.get(); }

    void render(RenderContext& context) const override;
    bool contentBounds(Rectangle& out, bool withStrokes) const override;
    bool contentHitTest(double x, double y, bool shapeFlag) const override;
    void addContentShape(QPainterPath& out, const QTransform& toTarget) const override;

private:
    Ref<Graphics> graphics_;
};

}  // namespace rt
